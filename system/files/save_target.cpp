#include "system/files/save_target.h"

#include <fcntl.h>
#include <unistd.h>

#include "system/files/file_errors.h"
#include "system/files/regular_files.h"
#include "system/process/end_signal.h"

namespace abacora {

namespace {

bool is_link(const std::string& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode);
}

// What a symbolic link holds.
SystemResult<std::string> link_text(const std::string& path) {
    std::string text(256, '\0');
    for (;;) {
        const ssize_t got = ::readlink(path.c_str(), text.data(), text.size());
        if (got < 0) return last_failure();
        if (static_cast<std::size_t>(got) < text.size()) {
            text.resize(static_cast<std::size_t>(got));
            return text;
        }
        text.resize(text.size() * 2);
    }
}

// The kernel refuses the way to the file: a link it does not follow, a
// directory the user may not search.
Failure refusal_of_the_way() { return Failure{errno == EACCES ? refused_way : errno}; }

}  // namespace

SystemResult<> SaveTarget::find(const std::string& directory, const std::string& name) {
    const std::string path = directory + name;
    SystemResult<OpenFile> file = open_file_named(path);
    if (file.failed()) return Failure{file.error};
    if (file.value.fd() < 0) {
        name_ = name;
        return open_directory(directory);
    }
    struct stat status {};
    if (::fstat(file.value.fd(), &status) != 0) return last_failure();
    if (!S_ISREG(status.st_mode)) return Failure{not_a_data_file};
    old_ = status;
    through_link_ = is_link(path);
    std::string found = path;
    // Where the kernel's walk ended, as it tells for the descriptor.
    if (through_link_) {
        SystemResult<std::string> end = link_text("/proc/self/fd/" + std::to_string(file.value.fd()));
        if (end.failed()) return Failure{end.error};
        found = end.value;
    }
    const std::size_t name_start = found.rfind('/') == std::string::npos ? 0 : found.rfind('/') + 1;
    name_ = found.substr(name_start);
    return open_directory(found.substr(0, name_start));
}

// A descriptor that only names a directory, for the calls made within it.
SystemResult<> SaveTarget::open_directory(const std::string& directory) {
    directory_ = OpenFile(
        calls_.openat(AT_FDCWD, directory.empty() ? "." : directory.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC, 0));
    if (directory_.fd() < 0) return last_failure();
    return Done{};
}

SystemResult<OpenFile> SaveTarget::open_file_named(const std::string& path) {
    // O_PATH follows the links as any open does and opens nothing, so no
    // device or FIFO of the name is touched.
    OpenFile file(calls_.openat(AT_FDCWD, path.c_str(), O_PATH | O_CLOEXEC, 0));
    if (file.fd() >= 0) return file;
    if (errno != ENOENT) return refusal_of_the_way();
    if (!is_link(path)) return OpenFile();
    // A dangling link: the kernel makes the file it names, where it lets
    // the saver.
    OpenFile created(end_signal::retry_interrupted([&] {
        return calls_.openat(AT_FDCWD, path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC,
                             0666);
    }));
    if (created.fd() < 0) return refusal_of_the_way();
    created_ = true;
    return created;
}

SaveTarget::~SaveTarget() {
    if (!created_ || done_ || !old_) return;
    // Only while the name still stands for the file made here.
    struct stat status {};
    if (::fstatat(directory(), name_.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
        status.st_dev == old_->st_dev && status.st_ino == old_->st_ino)
        calls_.unlinkat(directory(), name_.c_str(), 0);
}

SystemResult<OpenFile> SaveTarget::open_file(int access) const {
    return open_regular(calls_, directory(), name_, access | O_NOFOLLOW);
}

}  // namespace abacora
