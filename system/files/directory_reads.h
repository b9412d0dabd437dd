#pragma once
// One read of a directory, entry by entry.

#include <dirent.h>

#include <functional>

#include "system/files/save_calls.h"
#include "system/files/system_result.h"

namespace abacora {

// Calls `each` for every entry of `path` within `directory` (AT_FDCWD for
// the current one), "." and ".." left out.
SystemResult<> for_each_entry(SaveCalls& calls, int directory, const char* path,
                              const std::function<void(const dirent&)>& each);

}  // namespace abacora
