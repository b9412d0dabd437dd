#include "system/files/posix_file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

#include "console/run_error.h"
#include "system/process/end_signal.h"
#include "system/files/file_errors.h"
#include "system/files/open_file.h"
#include "system/files/regular_files.h"
#include "system/files/replace_by_rename.h"
#include "system/files/save_target.h"
#include "system/files/write_in_place.h"

namespace abacora {

namespace {

// The data files live in the current directory: a name is one entry of it.
void check_name(const std::string& name) {
    if (name.empty() || name == "." || name == ".." ||
        name.find_first_of(std::string_view("/\0", 2)) != std::string::npos)
        throw RunError{err::bad_file_name};
}

bool is_directory(const dirent& entry, const std::string& directory) {
    if (entry.d_type == DT_DIR) return true;
    if (entry.d_type != DT_UNKNOWN && entry.d_type != DT_LNK) return false;
    struct stat status {};
    return ::stat((directory + entry.d_name).c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

int open_regular_file(const std::string& name) {
    if (!existing_file(name)) throw RunError{err::file_not_found};
    return open_regular(name);
}

// A file read while no save writes it in place: a load waits for the save
// to end, and a save waits for the load.
class FileReader final : public FileSystem::Reader {
public:
    explicit FileReader(int fd) : file_(fd) {
        if (end_signal::retry_interrupted([&] { return ::flock(fd, LOCK_SH); }) != 0) raise_errno(errno);
    }

    std::size_t read(char* buffer, std::size_t size) override {
        const ssize_t got =
            end_signal::retry_interrupted([&] { return ::read(file_.fd(), buffer, size); });
        if (got < 0) raise_errno(errno);
        return static_cast<std::size_t>(got);
    }

private:
    OpenFile file_;
};

}  // namespace

PosixFileSystem::PosixFileSystem(std::string directory, FileNameEncoding names)
    : PosixFileSystem(std::move(directory), SaveCalls::of_the_system(), std::move(names)) {}

PosixFileSystem::PosixFileSystem(std::string directory, SaveCalls& calls, FileNameEncoding names)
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
        errno = 0;
    }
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
        path.resize(path.size() * 2);
    }
    path.resize(path.find('\0'));
    return names_.program_name(path);
}

std::uint64_t PosixFileSystem::free_bytes() {
    struct statvfs status {};
    if (::statvfs(directory_path(), &status) != 0) raise_errno(errno);
    return static_cast<std::uint64_t>(status.f_bavail) * status.f_frsize;
}

std::unique_ptr<FileSystem::Reader> PosixFileSystem::open_for_reading(const std::string& name) {
    check_name(name);
    return std::make_unique<FileReader>(open_regular_file(path_of(system_name_of(name))));
}

void PosixFileSystem::replace_file(const std::string& name, std::string_view bytes) {
    check_name(name);
    SaveTarget target(calls_, directory_, system_name_of(name));
    const std::optional<struct stat>& old = target.old();
    if (old) target.check_writable();
    // A rename would part a file from its other names.
    if (old && old->st_nlink > 1) {
        write_in_place(calls_, target, bytes);
    } else if (const int refused = replace_by_rename(calls_, target, bytes); refused != 0) {
        // A directory that takes no new file can still hold a file that
        // takes new bytes.
        if (!old) raise_errno(refused);
        write_in_place(calls_, target, bytes);
    }
    target.done();
}

}  // namespace abacora
