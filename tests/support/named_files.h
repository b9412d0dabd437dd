#pragma once
// A file system's files by name, as the program's slot reaches them: the
// name looked up, then the entry found handed to the read or the replace.

#include <memory>
#include <string>
#include <string_view>

#include "console/file_system.h"

namespace abacora::testing {

// The whole file, read through the file system's reader a few bytes at a
// time.
inline std::string read_file(FileSystem& disk, const std::string& name) {
    const std::unique_ptr<FileSystem::Reader> reader = disk.open_for_reading(disk.find(name));
    std::string bytes;
    char block[7];
    while (const std::size_t got = reader->read(block, sizeof block)) bytes.append(block, got);
    return bytes;
}

inline void save(FileSystem& disk, const std::string& name, std::string_view bytes) {
    disk.replace_file(disk.find(name), bytes);
}

inline void save(FileSystem&& disk, const std::string& name, std::string_view bytes) { save(disk, name, bytes); }

}  // namespace abacora::testing
