#pragma once
// A data file is a regular file. Anything else of its name (a directory, a
// FIFO, a socket, a device) is refused as the system refuses to write a
// directory, and is opened without waiting, so nothing waits for a partner.

#include <string>

#include "system/files/open_file.h"
#include "system/files/save_calls.h"
#include "system/files/system_result.h"

namespace abacora {

// Opens `name` in `directory` with `flags` (the access and any of O_NOFOLLOW)
// and keeps it when it is a regular file; anything else put under the name
// since it was looked at is closed and refused (not_a_data_file).
SystemResult<OpenFile> open_regular(SaveCalls& calls, int directory, const std::string& name, int flags);

// Whether `path` is a regular file, without opening it: none when there is
// no file of that name, not_a_data_file when it is something else.
SystemResult<bool> is_regular_file(const std::string& path);

}  // namespace abacora
