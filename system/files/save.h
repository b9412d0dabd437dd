#pragma once
// A save of a data file, from the name to the synced directory.

#include <string>
#include <string_view>
#include <vector>

#include "system/files/save_calls.h"
#include "system/files/system_result.h"

namespace abacora {

// Replaces the file that `name` (the file system's own name, in `directory`
// with its last "/", empty for the current one) stands for with `bytes`. The
// temporary files that the lookup of the name saw in `directory` are those
// that the save may clean up. On any failure the old file is as it was and
// no temporary file is left.
SystemResult<> save_file(SaveCalls& calls, const std::string& directory, const std::string& name,
                         std::string_view bytes, const std::vector<std::string>& temporaries_seen);

}  // namespace abacora
