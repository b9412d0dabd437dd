#pragma once
// The steps of a save that put bytes and what a file is on the disk.

#include <sys/stat.h>

#include <string_view>

#include "system/files/save_calls.h"
#include "system/files/system_result.h"

namespace abacora {

// Writes every byte; a write that takes none fails as a full disk.
SystemResult<> write_all(SaveCalls& calls, int fd, std::string_view bytes);

// The bytes on the disk before the save counts as done.
SystemResult<> sync_file(SaveCalls& calls, int fd);

// The new file takes the owner and group of the one it replaces where the
// system lets it, and then its mode.
SystemResult<> keep_owner_and_mode(SaveCalls& calls, int fd, const struct stat& old);

// Makes a rename in the directory durable. The new file is already in
// place, so a failure here is not a failed save.
void sync_directory(SaveCalls& calls, int directory);

}  // namespace abacora
