#include "system/files/file_writes.h"

#include <unistd.h>

#include <cerrno>

#include "system/process/end_signal.h"
#include "system/files/file_errors.h"

namespace abacora {

void write_all(SaveCalls& calls, int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written =
            end_signal::retry_interrupted([&] { return calls.write(fd, bytes.data(), bytes.size()); });
        if (written < 0) raise_errno(errno);
        // A write that takes nothing can only mean that no room is left.
        if (written == 0) raise_errno(ENOSPC);
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

void sync_file(SaveCalls& calls, int fd) {
    if (end_signal::retry_interrupted([&] { return calls.fsync(fd); }) != 0) raise_errno(errno);
}

void close_file(int fd) {
    if (::close(fd) != 0 && errno != EINTR) raise_errno(errno);
}

}  // namespace abacora
