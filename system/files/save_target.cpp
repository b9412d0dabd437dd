#include "system/files/save_target.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "console/run_error.h"
#include "system/process/end_signal.h"
#include "system/files/file_errors.h"
#include "system/files/regular_files.h"

namespace abacora {

namespace {

bool is_link(const std::string& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode);
}

// What a symbolic link holds.
std::string link_text(const std::string& path) {
    std::string text(256, '\0');
    for (;;) {
        const ssize_t got = ::readlink(path.c_str(), text.data(), text.size());
        if (got < 0) raise_errno(errno);
        if (static_cast<std::size_t>(got) < text.size()) {
            text.resize(static_cast<std::size_t>(got));
            return text;
        }
        text.resize(text.size() * 2);
    }
}

// A descriptor that only names a directory, for the calls made within it.
OpenFile open_directory(SaveCalls& calls, const std::string& directory) {
    const int fd =
        calls.openat(AT_FDCWD, directory.empty() ? "." : directory.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd < 0) raise_errno(errno);
    return OpenFile(fd);
}

// The kernel refuses the way to the file: a link it does not follow, a
// directory the user may not search.
[[noreturn]] void raise_refused_way(int errno_value) {
    if (errno_value == EACCES) throw RunError{err::permission_denied};
    raise_errno(errno_value);
}

}  // namespace

SaveTarget::SaveTarget(SaveCalls& calls, const std::string& directory, const std::string& name)
    : calls_(calls) {
    const std::string path = directory + name;
    const int fd = open_file_named(path);
    if (fd < 0) {
        directory_ = open_directory(calls_, directory);
        name_ = name;
        return;
    }
    const OpenFile file(fd);
    struct stat status {};
    if (::fstat(fd, &status) != 0) raise_errno(errno);
    if (!S_ISREG(status.st_mode)) refuse_as_not_a_file();
    old_ = status;
    // Where the kernel's walk ended, as it tells for the descriptor.
    const std::string found = is_link(path) ? link_text("/proc/self/fd/" + std::to_string(fd)) : path;
    const std::size_t name_start = found.rfind('/') == std::string::npos ? 0 : found.rfind('/') + 1;
    directory_ = open_directory(calls_, found.substr(0, name_start));
    name_ = found.substr(name_start);
}

int SaveTarget::open_file_named(const std::string& path) {
    // O_PATH follows the links as any open does and opens nothing, so no
    // device or FIFO of the name is touched.
    const int fd = calls_.openat(AT_FDCWD, path.c_str(), O_PATH | O_CLOEXEC, 0);
    if (fd >= 0) return fd;
    if (errno != ENOENT) raise_refused_way(errno);
    if (!is_link(path)) return -1;
    // A dangling link: the kernel makes the file it names, where it lets
    // the saver.
    const int created = end_signal::retry_interrupted([&] {
        return calls_.openat(AT_FDCWD, path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC,
                             0666);
    });
    if (created < 0) raise_refused_way(errno);
    created_ = true;
    return created;
}

SaveTarget::~SaveTarget() {
    if (!created_ || done_) return;
    // Only while the name still stands for the file made here.
    struct stat status {};
    if (::fstatat(directory(), name_.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
        status.st_dev == old_->st_dev && status.st_ino == old_->st_ino)
        calls_.unlinkat(directory(), name_.c_str(), 0);
}

int SaveTarget::open_file(int access) const {
    const int fd = end_signal::retry_interrupted([&] {
        return calls_.openat(directory(), name_.c_str(),
                             access | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0);
    });
    if (fd < 0) raise_errno(errno);
    return regular_or_refused(fd);
}

}  // namespace abacora
