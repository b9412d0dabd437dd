/*
 * Has tic compile a terminfo entry into the object's own directory and keeps whether that worked.
 */
#include "tests/terminal/compiled_terminfo.h"

#include <cstdlib>
#include <fstream>

namespace abacora::testing {

CompiledTerminfo::CompiledTerminfo(const std::string& source) {
    const std::string source_path = directory_.path() + "/entry.ti";
    // The temporary stream closes at the semicolon, so tic finds the whole entry.
    std::ofstream(source_path) << source;
    const std::string command = "tic -o '" + directory_.path() + "' '" + source_path + "' 2>/dev/null";
    compiled_ = std::system(command.c_str()) == 0;
}

}  // namespace abacora::testing
