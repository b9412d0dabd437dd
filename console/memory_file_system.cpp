/*
 * Keeps the files and directory names of one directory in memory, with a free-space limit and a
 * pending write error that makes a single save fail.
 */
#include "console/memory_file_system.h"

#include <utility>

#include "console/run_error.h"

namespace abacora {

std::vector<FileSystem::Entry> MemoryFileSystem::entries() {
    std::vector<Entry> list;
    for (const auto& [name, bytes] : files_) list.push_back(Entry{name, false});
    for (const auto& name : directories_) list.push_back(Entry{name, true});
    return list;
}

std::string MemoryFileSystem::read_file(const std::string& name) {
    if (directories_.contains(name)) throw RunError{err::path_file_access_error};
    const auto found = files_.find(name);
    if (found == files_.end()) throw RunError{err::file_not_found};
    return found->second;
}

void MemoryFileSystem::replace_file(const std::string& name, std::string_view bytes) {
    // Taking the error also clears it, so one call fails and the next goes ahead. All three checks
    // come before the assignment, so a call they reject leaves the old bytes in place.
    if (const int error = std::exchange(write_error_, 0); error != 0) throw RunError{error};
    if (directories_.contains(name)) throw RunError{err::path_file_access_error};
    if (bytes.size() > free_bytes_) throw RunError{err::disk_full};
    files_[name] = std::string(bytes);
}

std::optional<std::string> MemoryFileSystem::file(const std::string& name) const {
    const auto found = files_.find(name);
    if (found == files_.end()) return std::nullopt;
    return found->second;
}

}  // namespace abacora
