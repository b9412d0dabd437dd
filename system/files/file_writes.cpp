#include "system/files/file_writes.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "system/files/open_file.h"
#include "system/process/end_signal.h"

namespace abacora {

SystemResult<> write_all(SaveCalls& calls, int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written =
            end_signal::retry_interrupted([&] { return calls.write(fd, bytes.data(), bytes.size()); });
        if (written < 0) return last_failure();
        // A write that takes nothing can only mean that no room is left.
        if (written == 0) return Failure{ENOSPC};
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return Done{};
}

SystemResult<> sync_file(SaveCalls& calls, int fd) {
    if (end_signal::retry_interrupted([&] { return calls.fsync(fd); }) != 0) return last_failure();
    return Done{};
}

// Only root may give a file to another owner, and an owner may give it only
// a group of its own. Where neither is let, the file stays the saver's, as a
// new file would be, and the save goes on: that is no failed save. The mode
// comes last, as a change of owner clears the set-user and set-group bits.
SystemResult<> keep_owner_and_mode(SaveCalls& calls, int fd, const struct stat& old) {
    if (calls.fchown(fd, old.st_uid, old.st_gid) != 0)
        static_cast<void>(calls.fchown(fd, static_cast<uid_t>(-1), old.st_gid));
    if (calls.fchmod(fd, old.st_mode & 07777) != 0) return last_failure();
    return Done{};
}

void sync_directory(SaveCalls& calls, int directory) {
    const OpenFile opened(calls.openat(directory, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0));
    if (opened.fd() >= 0) calls.fsync(opened.fd());
}

}  // namespace abacora
