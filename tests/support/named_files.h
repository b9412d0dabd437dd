#pragma once
// A file system's files by name, as the program's slot reaches them: the
// name looked up, then the entry found handed to the read or the replace.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "bank/data_files.h"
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

// The references of the file's entries, read through the slot as a load
// reads them.
inline std::vector<std::string> loaded_references(FileSystem& disk, const std::string& name) {
    DataFiles files(disk);
    files.open_for_reading(name);
    std::vector<std::string> references;
    while (!files.at_end()) {
        references.push_back(files.read_text_item());
        files.read_number_item();
    }
    files.close_all();
    return references;
}

}  // namespace abacora::testing
