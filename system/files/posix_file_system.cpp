#include "system/files/posix_file_system.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <utility>

#include "console/name_lookup.h"
#include "console/run_error.h"
#include "system/files/directory_reads.h"
#include "system/files/file_errors.h"
#include "system/files/open_file.h"
#include "system/files/regular_files.h"
#include "system/files/save.h"
#include "system/files/temporary_files.h"
#include "system/process/end_signal.h"

namespace abacora {

namespace {

// The one place where a failed call becomes the program's run-time error.
[[noreturn]] void raise_failure(int error) { throw RunError{file_error_number(error)}; }

template <class T>
T value_or_raise(SystemResult<T> result) {
    if (result.failed()) raise_failure(result.error);
    return std::move(result.value);
}

// Opening a named file for reading: a name with no file is error 53.
[[noreturn]] void raise_failure_to_open(int error) {
    if (error == ENOENT) throw RunError{err::file_not_found};
    raise_failure(error);
}

// The data files live in the current directory: a name is one entry of it.
void check_name(const std::string& name) {
    if (name.empty() || name == "." || name == ".." ||
        name.find_first_of(std::string_view("/\0", 2)) != std::string::npos)
        throw RunError{err::bad_file_name};
}

// What an entry is, from the listing's own type where it gives one, else
// from the file at the end of its links.
FileSystem::Kind kind_of(const dirent& entry, const std::string& directory) {
    using Kind = FileSystem::Kind;
    if (entry.d_type == DT_REG) return Kind::file;
    if (entry.d_type == DT_DIR) return Kind::directory;
    if (entry.d_type != DT_UNKNOWN && entry.d_type != DT_LNK) return Kind::other;
    struct stat status {};
    if (::stat((directory + entry.d_name).c_str(), &status) != 0) return errno == ENOENT ? Kind::none : Kind::other;
    if (S_ISREG(status.st_mode)) return Kind::file;
    return S_ISDIR(status.st_mode) ? Kind::directory : Kind::other;
}

// A file read while no save writes it in place: a load waits for the save
// to end, and a save waits for the load. The file is read ahead in large
// blocks, however little a reader takes at a time.
class FileReader final : public FileSystem::Reader {
public:
    FileReader(SaveCalls& calls, OpenFile file) : calls_(calls), file_(std::move(file)) {}

    std::size_t read(char* buffer, std::size_t size) override {
        if (position_ == length_) {
            const ssize_t got = end_signal::retry_interrupted(
                [&] { return calls_.read(file_.fd(), ahead_.data(), ahead_.size()); });
            if (got < 0) raise_failure(errno);
            length_ = static_cast<std::size_t>(got);
            position_ = 0;
        }
        const std::size_t count = std::min(size, length_ - position_);
        std::copy_n(ahead_.data() + position_, count, buffer);
        position_ += count;
        return count;
    }

private:
    static constexpr std::size_t read_ahead = 65536;

    SaveCalls& calls_;
    OpenFile file_;
    std::string ahead_ = std::string(read_ahead, '\0');
    std::size_t length_ = 0;
    std::size_t position_ = 0;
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
    std::vector<Entry> list;
    value_or_raise(for_each_entry(calls_, AT_FDCWD, directory_path(), [&](const dirent& entry) {
        list.push_back(Entry{names_.program_name(entry.d_name), kind_of(entry, directory_) == Kind::directory});
    }));
    return list;
}

FileSystem::Found PosixFileSystem::find(const std::string& name) {
    check_name(name);
    NameLookup lookup(name, names_.system_name(name));
    temporaries_seen_.clear();
    value_or_raise(for_each_entry(calls_, AT_FDCWD, directory_path(), [&](const dirent& entry) {
        if (is_temporary_name(entry.d_name)) temporaries_seen_.emplace_back(entry.d_name);
        std::string listed = names_.program_name(entry.d_name);
        if (lookup.may_match(listed)) lookup.offer(Found{std::move(listed), entry.d_name, kind_of(entry, directory_)});
    }));
    return lookup.found();
}

std::string PosixFileSystem::current_directory() {
    if (!directory_.empty()) {
        char* resolved = ::realpath(directory_.c_str(), nullptr);
        if (resolved == nullptr) raise_failure(errno);
        std::string path = resolved;
        std::free(resolved);
        return names_.program_name(path);
    }
    std::string path(256, '\0');
    while (::getcwd(path.data(), path.size()) == nullptr) {
        if (errno != ERANGE) raise_failure(errno);
        path.resize(path.size() * 2);
    }
    path.resize(path.find('\0'));
    return names_.program_name(path);
}

std::uint64_t PosixFileSystem::free_bytes() {
    struct statvfs status {};
    if (::statvfs(directory_path(), &status) != 0) raise_failure(errno);
    return static_cast<std::uint64_t>(status.f_bavail) * status.f_frsize;
}

std::unique_ptr<FileSystem::Reader> PosixFileSystem::open_for_reading(const Found& file) {
    const std::string path = path_of(file.system_name);
    switch (file.kind) {
        case Kind::none: throw RunError{err::file_not_found};
        case Kind::directory: raise_failure(not_a_data_file);
        // A FIFO or a device is never opened, not even to be refused: an
        // entry that the read did not type as a file is looked at first.
        case Kind::other:
            if (const SystemResult<bool> regular = is_regular_file(path); regular.failed() || !regular.value)
                raise_failure_to_open(regular.failed() ? regular.error : ENOENT);
            break;
        case Kind::file: break;
    }
    SystemResult<OpenFile> opened = open_regular(calls_, AT_FDCWD, path, O_RDONLY);
    if (opened.failed()) raise_failure_to_open(opened.error);
    if (end_signal::retry_interrupted([&] { return calls_.flock(opened.value.fd(), LOCK_SH); }) != 0)
        raise_failure(errno);
    return std::make_unique<FileReader>(calls_, std::move(opened.value));
}

void PosixFileSystem::replace_file(const Found& file, std::string_view bytes) {
    check_name(file.system_name);
    value_or_raise(save_file(calls_, directory_, file.system_name, bytes, temporaries_seen_));
}

}  // namespace abacora
