#include "program/data_file_export.h"

#include "console/system/posix_file_system.h"

namespace abacora {

LedgerExport export_data_file(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        PosixFileSystem current_directory;
        return export_ledger(current_directory, path, path);
    }
    PosixFileSystem its_directory(slash == 0 ? "/" : path.substr(0, slash));
    return export_ledger(its_directory, path.substr(slash + 1), path);
}

}  // namespace abacora
