#pragma once
// A save that writes a temporary file beside the data file and renames it
// over the old one, so that a failed save never touches the old file.

#include <string_view>

#include "system/files/save_calls.h"
#include "system/files/save_target.h"

namespace abacora {

// Replaces the target's file (or makes the new one) with `bytes`. The new file keeps the old one's mode and, where the system
// lets the program set them, its owner and group. Returns 0 once the file
// is replaced, or the errno with which the directory refused the temporary
// file (it takes no new file), having changed nothing; raises on every
// other failure, the temporary file removed.
int replace_by_rename(SaveCalls& calls, const SaveTarget& target, std::string_view bytes);

}  // namespace abacora
