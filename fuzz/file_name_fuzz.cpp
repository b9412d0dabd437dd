// File names between code page 437 and a locale's encoding over any bytes.
// The first byte chooses the codeset (UTF-8, ISO-8859-1 or ASCII); the rest
// is taken both as a name on the disk and as a name typed in the program.
//
// Properties:
//  - no crash and no undefined behaviour, whatever the bytes;
//  - a name that is listed by its characters is made again by them: the
//    program's name of a file names that very file when it is saved;
//  - a name saved by its characters lists by them again;
//  - a name takes no more bytes in the program than on the disk.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "system/files/file_name_encoding.h"

namespace {

using namespace abacora;

void require(bool holds) {
    if (!holds) std::abort();
}

// One encoding per codeset for the whole run, so that each converter is
// used for name after name as in the program.
FileNameEncoding& encoding_chosen_by(std::uint8_t choice) {
    static FileNameEncoding encodings[] = {FileNameEncoding("UTF-8"), FileNameEncoding("ISO-8859-1"),
                                           FileNameEncoding("ANSI_X3.4-1968")};
    return encodings[choice % std::size(encodings)];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    FileNameEncoding& names = encoding_chosen_by(data[0]);
    const std::string name(reinterpret_cast<const char*>(data + 1), size - 1);

    const std::string listed = names.program_name(name);
    require(listed.size() <= name.size());
    require(listed == name || names.system_name(listed) == name);

    const std::string made = names.system_name(name);
    require(made == name || names.program_name(made) == name);
    return 0;
}
