#pragma once
// A save into the data file itself, for a file that a rename cannot keep:
// one with other names, or in a directory that takes no new file.

#include <string_view>

#include "system/files/save_calls.h"
#include "system/files/save_target.h"
#include "system/files/system_result.h"

namespace abacora {

// The new bytes go over the old ones, the file is cut to their length and
// synced. The old bytes are kept in memory meanwhile and written back when
// the new ones cannot all be written; a file too large to keep so is
// refused (not_a_data_file) before anything is written.
SystemResult<> write_in_place(SaveCalls& calls, const SaveTarget& target, std::string_view bytes);

}  // namespace abacora
