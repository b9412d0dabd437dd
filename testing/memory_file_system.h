#pragma once
// A data-file directory held in memory, for tests: entries, free space and
// read and write faults are set by the test.

#include <map>
#include <optional>
#include <set>

#include "console/file_system.h"

namespace abacora {

class MemoryFileSystem final : public FileSystem {
public:
    std::vector<Entry> entries() override;
    // Error 64 for an empty name or one with a "/".
    Found find(const std::string& name) override;
    std::string current_directory() override { return directory_; }
    std::uint64_t free_bytes() override { return free_bytes_; }
    // Error 75 for a directory, as the system refuses to read one.
    std::unique_ptr<Reader> open_for_reading(const Found& file) override;
    // Error 61 when the bytes exceed the free space.
    void replace_file(const Found& file, std::string_view bytes) override;

    void put_file(const std::string& name, std::string bytes) { files_[name] = std::move(bytes); }
    void add_directory(const std::string& name) { directories_.insert(name); }
    std::optional<std::string> file(const std::string& name) const;
    std::size_t file_count() const { return files_.size(); }
    void set_directory(std::string path) { directory_ = std::move(path); }
    void set_free_bytes(std::uint64_t bytes) { free_bytes_ = bytes; }
    // The next replace_file raises this error and changes nothing; the
    // writes after it work again.
    void fail_next_write_with(int error_number) { write_error_ = error_number; }
    // The next entries() raises this error, as a directory that has gone or
    // cannot be read; the listings after it work again.
    void fail_next_listing_with(int error_number) { listing_error_ = error_number; }
    // Reading any file past its first `bytes` bytes raises this error, as
    // a damaged disk does: a reader that stops before never meets it.
    void fail_reads_after(std::size_t bytes, int error_number) {
        read_fault_ = {bytes, error_number};
    }

private:
    std::map<std::string, std::string> files_;
    std::set<std::string> directories_;
    std::string directory_ = "/home/user";
    std::uint64_t free_bytes_ = 1'000'000;
    int write_error_ = 0;
    int listing_error_ = 0;
    struct ReadFault {
        std::size_t after = 0;
        int error_number = 0;
    };
    std::optional<ReadFault> read_fault_;
};

}  // namespace abacora
