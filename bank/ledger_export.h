#pragma once
// A data file's ledger as CSV, for spreadsheets and accounting programs: the
// file read exactly as the load reads it, the balance kept exactly as the
// preview keeps it, and nothing written to the file.

#include <string>

namespace abacora {

// What exporting a data file gives: the whole CSV for standard output and
// exit status 0; or else no CSV, one line for standard error that names the
// file, the line where it stopped and why, and exit status 1.
struct LedgerExport {
    std::string csv;
    std::string refusal;
    int exit_status = 0;
};

// The ledger of the data file at `path`, a name in the current directory or
// a path to one. The load reads names in the current directory, so a path's
// file is read in its own directory, which stays the current one: the
// export is the whole of the program's run. The refusal names the file as
// `path` gives it.
LedgerExport export_ledger(const std::string& path);

}  // namespace abacora
