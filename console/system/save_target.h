#pragma once
// The file that a save through a name writes.

#include <string>

namespace abacora {

// As opening the name for writing would: the name itself, or for a
// symbolic link the end of its chain of links, wherever that is. The end
// need not exist: a save through a dangling link creates the file that it
// names.
std::string linked_file(const std::string& name);

// The directory part of a path, with its last "/"; empty for a name in the
// current directory.
std::string directory_of(const std::string& path);

}  // namespace abacora
