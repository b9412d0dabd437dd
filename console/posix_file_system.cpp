#include "console/posix_file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>
#include <utility>

#include "console/end_signal.h"
#include "console/run_error.h"

namespace abacora {

namespace {

// Saves write a file of this name beside the data file and rename it into
// place, so that a failed save never touches the old file. It does not end
// in ".DAT", so a leftover one (after a power cut) never lists.
constexpr const char* temporary_prefix = ".abacora-save-";
constexpr int temporary_attempts = 100;

[[noreturn]] void raise_errno(int errno_value) { throw RunError{file_error_number(errno_value)}; }

// The data files live in the current directory: a name is one entry of it.
void check_name(const std::string& name) {
    if (name.empty() || name == "." || name == ".." ||
        name.find_first_of(std::string_view("/\0", 2)) != std::string::npos)
        throw RunError{err::bad_file_name};
}

bool is_directory(const dirent& entry) {
    if (entry.d_type == DT_DIR) return true;
    if (entry.d_type != DT_UNKNOWN && entry.d_type != DT_LNK) return false;
    struct stat status {};
    return ::stat(entry.d_name, &status) == 0 && S_ISDIR(status.st_mode);
}

// A data file is a regular file. Anything else of that name (a directory, a
// FIFO, a socket, a device) is refused as the system refuses to read a
// directory, and is never opened, so nothing waits for a partner.
[[noreturn]] void refuse_as_not_a_file() { throw RunError{err::path_file_access_error}; }

// The permission bits of the file a save replaces, so that the new file
// keeps them; none for a new file, which gets the usual ones.
std::optional<mode_t> existing_mode(const std::string& name) {
    struct stat status {};
    if (::stat(name.c_str(), &status) != 0) return std::nullopt;
    if (!S_ISREG(status.st_mode)) refuse_as_not_a_file();
    return status.st_mode & 07777;
}

// A descriptor closed when it goes out of scope, also when the program
// unwinds past it.
class OpenFile {
public:
    explicit OpenFile(int fd) : fd_(fd) {}
    ~OpenFile() { ::close(fd_); }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

// A regular file opened for reading. Opening does not wait, so a FIFO put in
// its place after the test is refused too.
int open_regular_file(const std::string& name) {
    struct stat status {};
    if (::stat(name.c_str(), &status) != 0) {
        if (errno == ENOENT) throw RunError{err::file_not_found};
        raise_errno(errno);
    }
    if (!S_ISREG(status.st_mode)) refuse_as_not_a_file();
    const int fd = end_signal::retry_interrupted(
        [&] { return ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC); });
    if (fd < 0 && errno == ENOENT) throw RunError{err::file_not_found};
    if (fd < 0) raise_errno(errno);
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) return fd;
    ::close(fd);
    refuse_as_not_a_file();
}

class FileReader final : public FileSystem::Reader {
public:
    explicit FileReader(int fd) : file_(fd) {}

    std::size_t read(char* buffer, std::size_t size) override {
        const ssize_t got =
            end_signal::retry_interrupted([&] { return ::read(file_.fd(), buffer, size); });
        if (got < 0) raise_errno(errno);
        return static_cast<std::size_t>(got);
    }

private:
    OpenFile file_;
};

// The temporary file of a save; removed unless it was renamed into place.
struct TemporaryFile {
    std::string name;
    int fd = -1;
    bool renamed = false;

    TemporaryFile() = default;
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile() {
        if (fd >= 0) ::close(fd);
        if (!renamed && !name.empty()) ::unlink(name.c_str());
    }
};

void create(TemporaryFile& temp) {
    for (int attempt = 0; attempt < temporary_attempts; ++attempt) {
        const std::string name =
            temporary_prefix + std::to_string(::getpid()) + "-" + std::to_string(attempt) + ".tmp";
        const int fd = end_signal::retry_interrupted(
            [&] { return ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666); });
        if (fd >= 0) {
            temp.name = name;
            temp.fd = fd;
            return;
        }
        if (errno != EEXIST) raise_errno(errno);
    }
    raise_errno(EEXIST);
}

// The bytes on the disk before the rename makes them the data file.
void sync_file(int fd) {
    if (end_signal::retry_interrupted([&] { return ::fsync(fd); }) != 0) raise_errno(errno);
}

// An interrupted close has still closed the file.
void close_file(int fd) {
    if (::close(fd) != 0 && errno != EINTR) raise_errno(errno);
}

void write_all(PosixFileSystem::WriteCall write_call, int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written =
            end_signal::retry_interrupted([&] { return write_call(fd, bytes.data(), bytes.size()); });
        if (written < 0) raise_errno(errno);
        // A write that takes nothing can only mean that no room is left.
        if (written == 0) raise_errno(ENOSPC);
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

// Makes the rename itself durable. The new file is already in place, so a
// failure here is not a failed save.
void sync_directory() {
    const int fd = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

int file_error_number(int errno_value) {
    switch (errno_value) {
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return err::disk_full;
        case ENOENT:
        case ENOTDIR:
            return err::path_not_found;
        case EACCES:
        case EPERM:
        case EISDIR:
            return err::path_file_access_error;
        case EROFS:
        case ETXTBSY:
        case EBUSY:
            return err::permission_denied;
        case ENAMETOOLONG:
        case EINVAL:
        case EILSEQ:
            return err::bad_file_name;
        case EMFILE:
        case ENFILE:
            return err::too_many_files;
        case ENOMEDIUM:
            return err::disk_not_ready;
        case EMEDIUMTYPE:
            return err::disk_media_error;
        default:
            return err::device_io_error;
    }
}

PosixFileSystem::PosixFileSystem() : write_call_(::write) {}

std::vector<FileSystem::Entry> PosixFileSystem::entries() {
    DIR* directory = ::opendir(".");
    if (directory == nullptr) raise_errno(errno);
    std::vector<Entry> list;
    errno = 0;
    while (const dirent* entry = ::readdir(directory)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") list.push_back(Entry{name, is_directory(*entry)});
        errno = 0;
    }
    const int read_error = errno;
    ::closedir(directory);
    if (read_error != 0) raise_errno(read_error);
    return list;
}

std::string PosixFileSystem::current_directory() {
    std::string path(256, '\0');
    while (::getcwd(path.data(), path.size()) == nullptr) {
        if (errno != ERANGE) raise_errno(errno);
        path.resize(path.size() * 2);
    }
    path.resize(path.find('\0'));
    return path;
}

std::uint64_t PosixFileSystem::free_bytes() {
    struct statvfs status {};
    if (::statvfs(".", &status) != 0) raise_errno(errno);
    return static_cast<std::uint64_t>(status.f_bavail) * status.f_frsize;
}

std::unique_ptr<FileSystem::Reader> PosixFileSystem::open_for_reading(const std::string& name) {
    check_name(name);
    return std::make_unique<FileReader>(open_regular_file(name));
}

void PosixFileSystem::replace_file(const std::string& name, std::string_view bytes) {
    check_name(name);
    const std::optional<mode_t> old_mode = existing_mode(name);
    // Renaming over a file needs no right to write it; a protected file is
    // refused as opening it for writing would be.
    if (old_mode && ::access(name.c_str(), W_OK) != 0) raise_errno(errno);
    TemporaryFile temp;
    create(temp);
    if (old_mode && ::fchmod(temp.fd, *old_mode) != 0) raise_errno(errno);
    write_all(write_call_, temp.fd, bytes);
    sync_file(temp.fd);
    close_file(std::exchange(temp.fd, -1));
    if (::rename(temp.name.c_str(), name.c_str()) != 0) raise_errno(errno);
    temp.renamed = true;
    sync_directory();
}

}  // namespace abacora
