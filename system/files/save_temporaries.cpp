/*
 * Builds the names of temporary files and removes those left behind. The process number in the
 * name is all that ties the two together: the cleanup reads it back and asks the system whether
 * that process still exists.
 */
#include "system/files/save_temporaries.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <optional>
#include <string_view>

namespace abacora {

namespace {

constexpr std::string_view temporary_prefix = ".abacora-save-";
constexpr std::string_view temporary_suffix = ".tmp";

// The process that made a temporary file of that name; none for any other
// name.
std::optional<pid_t> saver_of(std::string_view name) {
    // `.abacora-save-412-3.tmp` gives 412; with `412` or `412-3x` between prefix and suffix there
    // is none.
    if (!name.starts_with(temporary_prefix) || !name.ends_with(temporary_suffix)) return std::nullopt;
    name.remove_prefix(temporary_prefix.size());
    name.remove_suffix(temporary_suffix.size());
    pid_t pid = 0;
    int attempt = 0;
    const char* end = name.data() + name.size();
    const auto [after_pid, pid_error] = std::from_chars(name.data(), end, pid);
    // kill takes 0 and negative numbers for groups of processes, so they must not get through.
    if (pid_error != std::errc{} || pid <= 0 || after_pid == end || *after_pid != '-') return std::nullopt;
    const auto [after_attempt, attempt_error] = std::from_chars(after_pid + 1, end, attempt);
    if (attempt_error != std::errc{} || after_attempt != end) return std::nullopt;
    return pid;
}

// Signal 0 only asks. EPERM means that the process exists under another user, so ESRCH alone
// counts as gone.
bool has_gone(pid_t pid) { return ::kill(pid, 0) != 0 && errno == ESRCH; }

bool is_the_savers_own(int directory, const char* name) {
    struct stat status {};
    return ::fstatat(directory, name, &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(status.st_mode) &&
           status.st_uid == ::geteuid();
}

}  // namespace

std::string temporary_name(int attempt) {
    return std::string(temporary_prefix) + std::to_string(::getpid()) + "-" + std::to_string(attempt) +
           std::string(temporary_suffix);
}

void remove_stale_temporaries(SaveCalls& calls, int directory) {
    // A descriptor of its own, as closedir closes the one the stream was given and the caller
    // still needs `directory`.
    const int listed = calls.openat(directory, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (listed < 0) return;
    DIR* entries = ::fdopendir(listed);
    if (entries == nullptr) {
        ::close(listed);
        return;
    }
    while (const dirent* entry = ::readdir(entries)) {
        const std::optional<pid_t> saver = saver_of(entry->d_name);
        if (saver && is_the_savers_own(directory, entry->d_name) && has_gone(*saver))
            calls.unlinkat(directory, entry->d_name, 0);
    }
    ::closedir(entries);
}

}  // namespace abacora
