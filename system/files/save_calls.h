#pragma once
// The system calls through which a save, a load and a lookup reach the
// disk. The program makes the real ones; a test overrides those it needs to
// fail as a full disk or a directory without the right to write does, or to
// watch what a save does and in which order.

#include <sys/types.h>

#include <cstddef>

namespace abacora {

class SaveCalls {
public:
    virtual ~SaveCalls() = default;

    // The real system calls, for every file system that does not say
    // otherwise.
    static SaveCalls& of_the_system();

    // Every open: the name, the directory that holds the file or is read,
    // the temporary file, the file written in place or read.
    virtual int openat(int directory, const char* name, int flags, mode_t mode);
    virtual ssize_t read(int fd, void* data, std::size_t size);
    virtual ssize_t write(int fd, const void* data, std::size_t size);
    // Of a file, and of the directory after a rename.
    virtual int fsync(int fd);
    virtual int ftruncate(int fd, off_t size);
    virtual int fchown(int fd, uid_t owner, gid_t group);
    virtual int fchmod(int fd, mode_t mode);
    virtual int renameat(int from_directory, const char* from, int to_directory, const char* to);
    virtual int unlinkat(int directory, const char* name, int flags);
    virtual int flock(int fd, int operation);
};

}  // namespace abacora
