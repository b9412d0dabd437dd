#pragma once
// The data files in the current directory of the process.

#include <sys/types.h>

#include <cstddef>

#include "console/file_system.h"

namespace abacora {

// The run-time error number for a failed system call on the data
// directory. ENOENT here means that the directory itself has gone; a named
// file that does not exist is told apart by the caller (error 53).
int file_error_number(int errno_value);

class PosixFileSystem final : public FileSystem {
public:
    // How the bytes of a saved file reach the disk: write(2), or in tests
    // a call that fails part of the way, as a full disk does.
    using WriteCall = ssize_t (*)(int fd, const void* data, std::size_t size);

    PosixFileSystem();
    explicit PosixFileSystem(WriteCall write_call) : write_call_(write_call) {}

    std::vector<Entry> entries() override;
    std::string current_directory() override;
    std::uint64_t free_bytes() override;
    std::unique_ptr<Reader> open_for_reading(const std::string& name) override;
    // Writes a temporary file beside the old one, syncs it and renames it
    // over the old one; the temporary file is removed on any failure.
    void replace_file(const std::string& name, std::string_view bytes) override;

private:
    WriteCall write_call_;
};

}  // namespace abacora
