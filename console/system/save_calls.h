#pragma once
// The system calls through which a save reaches the disk: write(2) for its
// bytes and open(2) for its temporary file, or in tests calls that fail as
// a full disk or a directory without the right to write does.

#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstddef>

namespace abacora {

using WriteCall = ssize_t (*)(int fd, const void* data, std::size_t size);
using CreateCall = int (*)(const char* path, int flags, mode_t mode);

struct SaveCalls {
    WriteCall write = ::write;
    CreateCall create = [](const char* path, int flags, mode_t mode) {
        return ::open(path, flags, mode);
    };
};

}  // namespace abacora
