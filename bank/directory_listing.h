#pragma once
// The directory listing that the bank tool shows before it asks for a file
// name.

#include <string_view>

#include "console/file_system.h"
#include "console/screen.h"

namespace abacora {

// The heading (the current directory), the entries that match the pattern,
// in name order and four to a row, and the free space. Error 53 after the
// heading when nothing matches.
void list_directory(Screen& screen, FileSystem& file_system, std::string_view pattern);

}  // namespace abacora
