#include "console/system/posix_file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

#include "console/system/end_signal.h"
#include "console/run_error.h"

namespace abacora {

namespace {

// Saves write a file of this name beside the data file and rename it into
// place, so that a failed save never touches the old file. It does not end
// in ".DAT", so a leftover one (after a power cut) never lists.
constexpr const char* temporary_prefix = ".abacora-save-";
constexpr int temporary_attempts = 100;

// The longest chain of symbolic links that a save follows, as many as the
// system itself follows when it opens a name.
constexpr int deepest_link_chain = 40;

// A save in place keeps the old bytes in memory to write them back. That is
// more than any ledger fills (501 lines of at most 32785 bytes); a larger
// file is refused rather than held.
constexpr std::size_t largest_kept_file = std::size_t{16} << 20;

[[noreturn]] void raise_errno(int errno_value) { throw RunError{file_error_number(errno_value)}; }

// The data files live in the current directory: a name is one entry of it.
void check_name(const std::string& name) {
    // The length 2 keeps the NUL in the searched set; without it the view would end after the
    // slash. A NUL inside a name would cut the path short at c_str().
    if (name.empty() || name == "." || name == ".." ||
        name.find_first_of(std::string_view("/\0", 2)) != std::string::npos)
        throw RunError{err::bad_file_name};
}

bool is_directory(const dirent& entry, const std::string& directory) {
    if (entry.d_type == DT_DIR) return true;
    if (entry.d_type != DT_UNKNOWN && entry.d_type != DT_LNK) return false;
    struct stat status {};
    // stat follows links, so a link to a directory counts as one and a dangling link does not.
    // `directory` is empty or ends in a slash, so the entry's name can simply be appended.
    return ::stat((directory + entry.d_name).c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// A data file is a regular file. Anything else of that name (a directory, a
// FIFO, a socket, a device) is refused as the system refuses to read a
// directory, and is never opened, so nothing waits for a partner.
[[noreturn]] void refuse_as_not_a_file() { throw RunError{err::path_file_access_error}; }

// The directory part of a path, with its last "/"; empty for a name in the
// current directory.
std::string directory_of(const std::string& path) { return path.substr(0, path.rfind('/') + 1); }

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

// The file that a save through a name writes, as opening the name for
// writing would: the name itself, or for a symbolic link the end of its
// chain of links, wherever that is. The end need not exist: a save through
// a dangling link creates the file that it names.
std::string linked_file(const std::string& name) {
    std::string path = name;
    for (int links = 0;; ++links) {
        struct stat status {};
        if (::lstat(path.c_str(), &status) != 0) {
            if (errno == ENOENT) return path;
            raise_errno(errno);
        }
        if (!S_ISLNK(status.st_mode)) return path;
        if (links == deepest_link_chain) raise_errno(ELOOP);
        const std::string target = link_text(path);
        path = target.starts_with('/') ? target : directory_of(path) + target;
    }
}

// The regular file at `path`: the one a save replaces or a load reads; none
// when there is no file of that name.
std::optional<struct stat> existing_file(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        if (errno == ENOENT) return std::nullopt;
        raise_errno(errno);
    }
    if (!S_ISREG(status.st_mode)) refuse_as_not_a_file();
    return status;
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

// Opens a file already found to be a regular one, for reading or for
// writing in place. Opening does not wait, so a FIFO put in its place since
// is refused too.
int open_regular(const std::string& path, int access) {
    const int fd = end_signal::retry_interrupted(
        [&] { return ::open(path.c_str(), access | O_NONBLOCK | O_NOCTTY | O_CLOEXEC); });
    if (fd < 0 && errno == ENOENT) throw RunError{err::file_not_found};
    if (fd < 0) raise_errno(errno);
    struct stat status {};
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) return fd;
    ::close(fd);
    refuse_as_not_a_file();
}

int open_regular_file(const std::string& name) {
    if (!existing_file(name)) throw RunError{err::file_not_found};
    return open_regular(name, O_RDONLY);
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

// Makes the temporary file in `directory` (a directory part, empty for the
// current one). Returns 0, or the error number when the directory takes no
// new file (no right to write it); raises on every other failure.
int create(PosixFileSystem::CreateCall create_call, TemporaryFile& temp,
           const std::string& directory) {
    for (int attempt = 0; attempt < temporary_attempts; ++attempt) {
        const std::string name = directory + temporary_prefix + std::to_string(::getpid()) + "-" +
                                 std::to_string(attempt) + ".tmp";
        const int fd = end_signal::retry_interrupted([&] {
            return create_call(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        });
        if (fd >= 0) {
            temp.name = name;
            temp.fd = fd;
            return 0;
        }
        if (errno == EACCES || errno == EPERM) return errno;
        if (errno != EEXIST) raise_errno(errno);
    }
    raise_errno(EEXIST);
}

// The new file takes the owner and group of the one it replaces where the
// system lets it: only root may give a file to another owner, and an owner
// may give it only a group of its own. Otherwise it is the saver's, as a new
// file would be. The mode comes last, as a change of owner clears the
// set-user and set-group bits.
void keep_owner_and_mode(int fd, const struct stat& old) {
    if (::fchown(fd, old.st_uid, old.st_gid) != 0 &&
        ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0) {
        // Neither is let: the file is the saver's, as a new file would be,
        // and that is no failed save.
    }
    if (::fchmod(fd, old.st_mode & 07777) != 0) raise_errno(errno);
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
void sync_directory(const std::string& directory) {
    const char* path = directory.empty() ? "." : directory.c_str();
    const int fd = ::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// As end_signal::retry_interrupted, but never unwinds: for the steps that
// put a file back while the program already leaves a failed write.
template <class Call>
auto retry_quietly(Call&& call) {
    for (;;) {
        const auto result = call();
        if (result != -1 || errno != EINTR) return result;
    }
}

// The whole of a file about to be written in place, to be written back if
// the new bytes cannot be put there in full.
std::string bytes_to_keep(int fd) {
    std::string kept;
    char block[4096];
    for (;;) {
        const ssize_t got =
            end_signal::retry_interrupted([&] { return ::read(fd, block, sizeof block); });
        if (got < 0) raise_errno(errno);
        if (got == 0) return kept;
        if (kept.size() + static_cast<std::size_t>(got) > largest_kept_file)
            throw RunError{err::path_file_access_error};
        kept.append(block, static_cast<std::size_t>(got));
    }
}

// A file being written in place. Unless the new bytes are all in place when
// the write is left, for an error or a signal that ends the program, the
// old bytes are written back: the file is never left half-written where the
// program can help it. Nothing can be reported from here; the error that
// ended the write is.
class InPlaceWrite {
public:
    InPlaceWrite(PosixFileSystem::WriteCall write_call, int fd, std::string old_bytes)
        : write_call_(write_call), fd_(fd), old_bytes_(std::move(old_bytes)) {}
    InPlaceWrite(const InPlaceWrite&) = delete;
    InPlaceWrite& operator=(const InPlaceWrite&) = delete;
    ~InPlaceWrite() {
        if (!done_) put_back();
    }
    void done() { done_ = true; }

private:
    void put_back() const {
        if (::lseek(fd_, 0, SEEK_SET) != 0) return;
        for (std::string_view rest = old_bytes_; !rest.empty();) {
            const ssize_t written =
                retry_quietly([&] { return write_call_(fd_, rest.data(), rest.size()); });
            if (written <= 0) return;
            rest.remove_prefix(static_cast<std::size_t>(written));
        }
        const auto size = static_cast<off_t>(old_bytes_.size());
        if (retry_quietly([&] { return ::ftruncate(fd_, size); }) != 0) return;
        retry_quietly([&] { return ::fsync(fd_); });
    }

    PosixFileSystem::WriteCall write_call_;
    int fd_;
    std::string old_bytes_;
    bool done_ = false;
};

// For a file that a rename cannot keep: the new bytes go over the old ones,
// the file is cut to their length and synced.
void write_in_place(PosixFileSystem::WriteCall write_call, const std::string& path,
                    std::string_view bytes) {
    const OpenFile file(open_regular(path, O_RDWR));
    InPlaceWrite write(write_call, file.fd(), bytes_to_keep(file.fd()));
    if (::lseek(file.fd(), 0, SEEK_SET) != 0) raise_errno(errno);
    write_all(write_call, file.fd(), bytes);
    const auto size = static_cast<off_t>(bytes.size());
    if (end_signal::retry_interrupted([&] { return ::ftruncate(file.fd(), size); }) != 0)
        raise_errno(errno);
    sync_file(file.fd());
    write.done();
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
        case ELOOP:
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

PosixFileSystem::PosixFileSystem(std::string directory, FileNameEncoding names)
    : PosixFileSystem(std::move(directory), SaveCalls{}, std::move(names)) {}

PosixFileSystem::PosixFileSystem(std::string directory, SaveCalls calls, FileNameEncoding names)
    : directory_(std::move(directory)), calls_(calls), names_(std::move(names)) {
    if (!directory_.empty() && !directory_.ends_with('/')) directory_ += '/';
}

std::string PosixFileSystem::path_of(const std::string& name) const { return directory_ + name; }

const char* PosixFileSystem::directory_path() const { return directory_.empty() ? "." : directory_.c_str(); }

std::vector<FileSystem::Entry> PosixFileSystem::entries() {
    std::vector<Entry> list = entries_on_disk();
    for (Entry& entry : list) entry.name = names_.program_name(entry.name);
    return list;
}

std::string PosixFileSystem::system_name_of(const std::string& name) {
    const std::string own = names_.system_name(name);
    std::optional<std::string> listed;
    for (const Entry& entry : entries_on_disk()) {
        if (names_.program_name(entry.name) != name) continue;
        // An exact match ends the search at once; otherwise the first entry listed under the name
        // is kept, and with none the name is that of a new file.
        if (entry.name == own) return own;
        if (!listed) listed = entry.name;
    }
    return listed.value_or(own);
}

std::vector<FileSystem::Entry> PosixFileSystem::entries_on_disk() const {
    DIR* directory = ::opendir(directory_path());
    if (directory == nullptr) raise_errno(errno);
    std::vector<Entry> list;
    errno = 0;
    while (const dirent* entry = ::readdir(directory)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") list.push_back(Entry{name, is_directory(*entry, directory_)});
        // readdir returns null both at the end and on an error, and only errno tells them apart.
        // It is cleared again each round because the stat in is_directory may have set it.
        errno = 0;
    }
    // Saved before closedir, which may change errno.
    const int read_error = errno;
    ::closedir(directory);
    if (read_error != 0) raise_errno(read_error);
    return list;
}

std::string PosixFileSystem::current_directory() {
    if (!directory_.empty()) {
        char* resolved = ::realpath(directory_.c_str(), nullptr);
        if (resolved == nullptr) raise_errno(errno);
        std::string path = resolved;
        std::free(resolved);
        return names_.program_name(path);
    }
    std::string path(256, '\0');
    while (::getcwd(path.data(), path.size()) == nullptr) {
        if (errno != ERANGE) raise_errno(errno);
        // ERANGE means the buffer is too small: 256 bytes grow to 512, then 1024, until the path
        // fits.
        path.resize(path.size() * 2);
    }
    path.resize(path.find('\0'));
    return names_.program_name(path);
}

std::uint64_t PosixFileSystem::free_bytes() {
    struct statvfs status {};
    if (::statvfs(directory_path(), &status) != 0) raise_errno(errno);
    // Widened before multiplying, so that a large disk does not overflow a narrower type.
    return static_cast<std::uint64_t>(status.f_bavail) * status.f_frsize;
}

std::unique_ptr<FileSystem::Reader> PosixFileSystem::open_for_reading(const std::string& name) {
    check_name(name);
    return std::make_unique<FileReader>(open_regular_file(path_of(system_name_of(name))));
}

void PosixFileSystem::replace_file(const std::string& name, std::string_view bytes) {
    check_name(name);
    const std::string path = linked_file(path_of(system_name_of(name)));
    const std::optional<struct stat> old = existing_file(path);
    // Renaming over a file needs no right to write it; a protected file is
    // refused as opening it for writing would be.
    if (old && ::access(path.c_str(), W_OK) != 0) raise_errno(errno);
    // A rename would part a file from its other names.
    if (old && old->st_nlink > 1) {
        write_in_place(calls_.write, path, bytes);
        return;
    }
    const std::string directory = directory_of(path);
    TemporaryFile temp;
    if (const int refused = create(calls_.create, temp, directory); refused != 0) {
        // A directory that takes no new file can still hold a file that
        // takes new bytes.
        if (!old) raise_errno(refused);
        write_in_place(calls_.write, path, bytes);
        return;
    }
    if (old) keep_owner_and_mode(temp.fd, *old);
    write_all(calls_.write, temp.fd, bytes);
    sync_file(temp.fd);
    close_file(std::exchange(temp.fd, -1));
    if (::rename(temp.name.c_str(), path.c_str()) != 0) raise_errno(errno);
    temp.renamed = true;
    sync_directory(directory);
}

}  // namespace abacora
