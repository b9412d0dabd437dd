#pragma once
// The one file slot of the program and the directory listing.

#include "console/file_system.h"

namespace abacora {

class DataFiles {
public:
    explicit DataFiles(FileSystem& file_system) : file_system_(file_system) {}

    // Flushes and closes every open file.
    void close_all();

private:
    FileSystem& file_system_;
};

}  // namespace abacora
