#pragma once
// `abacora --export FILE`: the ledger of a data file named by a path, as
// CSV, without the terminal.

#include <string>

#include "bank/ledger_export.h"
#include "system/files/file_name_encoding.h"

namespace abacora {

// FILE is a name in the current directory or a path to one; its file is
// found in its own directory as the load finds a name in the current one.
// Nothing changes for the process: no directory is entered. The file's
// name is read in the encoding of the user's locale unless another is
// given, as the program reads the names of its directory.
LedgerExport export_data_file(const std::string& path,
                              FileNameEncoding names = FileNameEncoding::of_user_locale());

}  // namespace abacora
