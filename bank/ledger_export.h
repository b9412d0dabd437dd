#pragma once
// A data file's ledger as CSV, for spreadsheets and accounting programs: the
// file read exactly as the load reads it, the balance kept exactly as the
// preview keeps it, and nothing written to the file. What other programs
// get must be a ledger, so a file is refused unless a save could have
// written it.

#include <string>

#include "console/file_system.h"

namespace abacora {

// What exporting a data file gives: the whole CSV for standard output and
// exit status 0; or else no CSV, one line for standard error that names the
// file, the first line that is wrong and why, and exit status 1.
struct LedgerExport {
    std::string csv;
    std::string refusal;
    int exit_status = 0;
};

// The ledger of the data file `name` in `directory`, found there as the
// load finds a name. The refusal names the file as `path` gives it.
LedgerExport export_ledger(FileSystem& directory, const std::string& name, const std::string& path);

}  // namespace abacora
