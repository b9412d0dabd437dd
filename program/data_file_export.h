#pragma once
// `abacora --export FILE`: the ledger of a data file named by a path, as
// CSV, without the terminal.

#include <string>

#include "bank/ledger_export.h"

namespace abacora {

// FILE is a name in the current directory or a path to one; its file is
// found in its own directory as the load finds a name in the current one.
// Nothing changes for the process: no directory is entered.
LedgerExport export_data_file(const std::string& path);

}  // namespace abacora
