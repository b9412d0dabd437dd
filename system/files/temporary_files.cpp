#include "system/files/temporary_files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <optional>

#include "system/files/directory_reads.h"
#include "system/process/end_signal.h"

namespace abacora {

namespace {

constexpr std::string_view temporary_prefix = ".abacora-save-";
constexpr std::string_view temporary_suffix = ".tmp";
constexpr int temporary_attempts = 100;

// The digits of a number, and nothing else, at the start of `text`; the rest.
std::optional<std::string_view> after_number(std::string_view text) {
    unsigned long number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc{} || end == text.data()) return std::nullopt;
    return text.substr(static_cast<std::size_t>(end - text.data()));
}

std::string temporary_name(int attempt) {
    return std::string(temporary_prefix) + std::to_string(::getpid()) + "-" + std::to_string(attempt) +
           std::string(temporary_suffix);
}

bool is_the_savers_own(int fd) {
    struct stat status {};
    return ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == ::geteuid() &&
           status.st_nlink > 0;
}

// Whether the name still stands for the file open as `fd`.
bool still_named(int directory, const std::string& name, int fd) {
    struct stat named {};
    struct stat opened {};
    return ::fstatat(directory, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && ::fstat(fd, &opened) == 0 &&
           named.st_dev == opened.st_dev && named.st_ino == opened.st_ino;
}

}  // namespace

bool is_temporary_name(std::string_view name) {
    if (!name.starts_with(temporary_prefix) || !name.ends_with(temporary_suffix)) return false;
    name.remove_prefix(temporary_prefix.size());
    name.remove_suffix(temporary_suffix.size());
    const std::optional<std::string_view> after_pid = after_number(name);
    if (!after_pid || !after_pid->starts_with('-')) return false;
    const std::optional<std::string_view> rest = after_number(after_pid->substr(1));
    return rest && rest->empty();
}

std::vector<std::string> temporary_files_in(SaveCalls& calls, int directory) {
    std::vector<std::string> found;
    static_cast<void>(for_each_entry(calls, directory, ".", [&](const dirent& entry) {
        if (is_temporary_name(entry.d_name)) found.emplace_back(entry.d_name);
    }));
    return found;
}

void remove_stale_temporaries(SaveCalls& calls, int directory, const std::vector<std::string>& listed) {
    for (const std::string& name : listed) {
        // Opened as the save opened it, for writing: it has the mode of a
        // file that the saver could write, which need not let it read.
        const OpenFile file(
            calls.openat(directory, name.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0));
        // A save that still holds its file holds its lock.
        if (file.fd() < 0 || calls.flock(file.fd(), LOCK_EX | LOCK_NB) != 0) continue;
        if (is_the_savers_own(file.fd()) && still_named(directory, name, file.fd()))
            calls.unlinkat(directory, name.c_str(), 0);
    }
}

SystemResult<> TemporaryFile::create() {
    for (int attempt = 0; attempt < temporary_attempts; ++attempt) {
        const std::string name = temporary_name(attempt);
        OpenFile file(end_signal::retry_interrupted([&] {
            return calls_.openat(directory_, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        }));
        if (file.fd() < 0) {
            if (errno == EEXIST) continue;
            return last_failure();
        }
        name_ = name;
        file_ = std::move(file);
        if (end_signal::retry_interrupted([&] { return calls_.flock(file_.fd(), LOCK_EX); }) != 0)
            return last_failure();
        // A cleanup that took the lock between the creation and here has
        // removed the file: it was taken for a dead save's. Make another.
        struct stat status {};
        if (::fstat(file_.fd(), &status) != 0) return last_failure();
        if (status.st_nlink > 0) return Done{};
        name_.clear();
        file_ = OpenFile();
    }
    return Failure{EEXIST};
}

SystemResult<> TemporaryFile::rename_to(const std::string& name) {
    if (calls_.renameat(directory_, name_.c_str(), directory_, name.c_str()) != 0) return last_failure();
    renamed_ = true;
    return Done{};
}

TemporaryFile::~TemporaryFile() {
    // Removed while still locked, so that no cleanup takes it meanwhile.
    if (!renamed_ && !name_.empty()) calls_.unlinkat(directory_, name_.c_str(), 0);
}

}  // namespace abacora
