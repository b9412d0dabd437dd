/*
 * Keeps files and directories in ordered containers and raises the faults a test has set as
 * RunError. What find returns is looked up again by its system_name on opening, so a file may have
 * changed in between. Listing and write faults are used up by one call, while a read fault stays
 * for later readers.
 */
#include "testing/memory_file_system.h"

#include <algorithm>
#include <utility>

#include "console/name_lookup.h"
#include "console/run_error.h"

namespace abacora {

std::vector<FileSystem::Entry> MemoryFileSystem::entries() {
    if (const int error = std::exchange(listing_error_, 0); error != 0) throw RunError{error};
    std::vector<Entry> list;
    for (const auto& [name, bytes] : files_) list.push_back(Entry{name, false});
    for (const auto& name : directories_) list.push_back(Entry{name, true});
    return list;
}

FileSystem::Found MemoryFileSystem::find(const std::string& name) {
    if (name.empty() || name.find('/') != std::string::npos) throw RunError{err::bad_file_name};
    NameLookup lookup(name, name);
    for (const auto& [file, bytes] : files_) lookup.offer(Found{file, file, Kind::file});
    for (const auto& directory : directories_) lookup.offer(Found{directory, directory, Kind::directory});
    return lookup.found();
}

namespace {

// Reads a copy of the file, so that a file replaced while it is read keeps
// the bytes it had when it was opened.
class MemoryReader final : public FileSystem::Reader {
public:
    MemoryReader(std::string bytes, std::size_t readable, int read_error)
        : bytes_(std::move(bytes)), readable_(readable), read_error_(read_error) {}

    std::size_t read(char* buffer, std::size_t size) override {
        // The fault waits until the readable bytes are used up and more remain: with 10 bytes and
        // a fault after 4, a read of 8 returns 4 and the next one throws. With a fault after 10
        // the end comes first and the read returns 0.
        if (position_ == readable_ && position_ < bytes_.size()) throw RunError{read_error_};
        // readable_ may exceed the file's length, so the smaller of the two bounds the copy.
        const std::size_t count = std::min(size, std::min(readable_, bytes_.size()) - position_);
        std::copy_n(bytes_.data() + position_, count, buffer);
        position_ += count;
        return count;
    }

private:
    std::string bytes_;
    std::size_t readable_;
    int read_error_;
    std::size_t position_ = 0;
};

}  // namespace

std::unique_ptr<FileSystem::Reader> MemoryFileSystem::open_for_reading(const Found& file) {
    const std::string& name = file.system_name;
    if (directories_.contains(name)) throw RunError{err::path_file_access_error};
    const auto found = files_.find(name);
    if (found == files_.end()) throw RunError{err::file_not_found};
    const std::size_t readable = read_fault_ ? read_fault_->after : found->second.size();
    return std::make_unique<MemoryReader>(found->second, readable,
                                          read_fault_ ? read_fault_->error_number : 0);
}

void MemoryFileSystem::replace_file(const Found& file, std::string_view bytes) {
    const std::string& name = file.system_name;
    // A set fault comes before the other checks and is used up even when one of them would have
    // failed too.
    if (const int error = std::exchange(write_error_, 0); error != 0) throw RunError{error};
    if (directories_.contains(name)) throw RunError{err::path_file_access_error};
    // free_bytes_ limits each write by itself; files already stored do not use it up.
    if (bytes.size() > free_bytes_) throw RunError{err::disk_full};
    files_[name] = std::string(bytes);
}

std::optional<std::string> MemoryFileSystem::file(const std::string& name) const {
    const auto found = files_.find(name);
    if (found == files_.end()) return std::nullopt;
    return found->second;
}

}  // namespace abacora
