/*
 * Passes each call straight to the system function of the same name, its result and errno
 * untouched, so callers deal with EINTR and short reads or writes themselves.
 */
#include "system/files/save_calls.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace abacora {

SaveCalls& SaveCalls::of_the_system() {
    // Made at the first call and kept until the program ends; it holds no state to share.
    static SaveCalls calls;
    return calls;
}

int SaveCalls::openat(int directory, const char* name, int flags, mode_t mode) {
    // Without the `::` the member would call itself without end. The mode counts only when the
    // flags create a file.
    return ::openat(directory, name, flags, mode);
}

ssize_t SaveCalls::read(int fd, void* data, std::size_t size) { return ::read(fd, data, size); }

ssize_t SaveCalls::write(int fd, const void* data, std::size_t size) { return ::write(fd, data, size); }

int SaveCalls::fsync(int fd) { return ::fsync(fd); }

int SaveCalls::ftruncate(int fd, off_t size) { return ::ftruncate(fd, size); }

int SaveCalls::fchown(int fd, uid_t owner, gid_t group) { return ::fchown(fd, owner, group); }

int SaveCalls::fchmod(int fd, mode_t mode) { return ::fchmod(fd, mode); }

int SaveCalls::renameat(int from_directory, const char* from, int to_directory, const char* to) {
    return ::renameat(from_directory, from, to_directory, to);
}

int SaveCalls::unlinkat(int directory, const char* name, int flags) {
    return ::unlinkat(directory, name, flags);
}

int SaveCalls::flock(int fd, int operation) { return ::flock(fd, operation); }

}  // namespace abacora
