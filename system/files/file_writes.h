#pragma once
// The steps of a save that put bytes on the disk.

#include <string_view>

#include "system/files/save_calls.h"

namespace abacora {

// Writes every byte; a full disk is error 61.
void write_all(SaveCalls& calls, int fd, std::string_view bytes);

// The bytes on the disk before the save counts as done.
void sync_file(SaveCalls& calls, int fd);

// An interrupted close has still closed the file.
void close_file(int fd);

}  // namespace abacora
