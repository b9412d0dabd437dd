#include "program/data_file_export.h"

#include <utility>

#include "system/files/posix_file_system.h"

namespace abacora {

// The path is in the system's bytes; the name within its directory goes to
// the load as the program's own, as a name typed at the bank tool does.
LedgerExport export_data_file(const std::string& path, FileNameEncoding names) {
    const std::size_t slash = path.rfind('/');
    const bool in_current_directory = slash == std::string::npos;
    const std::string directory = in_current_directory ? "" : slash == 0 ? "/" : path.substr(0, slash);
    const std::string name = names.program_name(in_current_directory ? path : path.substr(slash + 1));
    PosixFileSystem disk(directory, std::move(names));
    return export_ledger(disk, name, path);
}

}  // namespace abacora
