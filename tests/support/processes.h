#pragma once
// Other processes as /proc shows them, for the tests that start real ones:
// what a process is doing, which children it has, what its descriptors
// refer to, and a bounded poll for a condition on them.

#include <dirent.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>

namespace abacora::testing {

// The fields of /proc/PID/stat after the name: the state letter (R, S,
// Z, ...) and the parent.
struct ProcessStatus {
    char state = 0;
    pid_t parent = 0;
};

// None once the process has gone, zombies included only while they last.
inline std::optional<ProcessStatus> status_of(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return std::nullopt;
    // The name may hold blanks, so the fields are read after its ')'.
    const std::size_t after_name = line.rfind(')');
    if (after_name == std::string::npos) return std::nullopt;
    ProcessStatus status;
    std::istringstream(line.substr(after_name + 1)) >> status.state >> status.parent;
    return status;
}

// The children of `parent`, each with its state letter.
inline std::map<pid_t, char> children_of(pid_t parent) {
    std::map<pid_t, char> found;
    DIR* proc = opendir("/proc");
    if (proc == nullptr) return found;
    while (const dirent* entry = readdir(proc)) {
        const pid_t pid = static_cast<pid_t>(std::atoi(entry->d_name));
        if (pid <= 0) continue;
        if (const auto status = status_of(pid); status && status->parent == parent) found[pid] = status->state;
    }
    closedir(proc);
    return found;
}

// What a descriptor of a process refers to, as /proc names it
// ("pipe:[1234]", a path, ...); "" when it is not open.
inline std::string descriptor_of(pid_t pid, int fd) {
    char target[256];
    const std::string link = "/proc/" + std::to_string(pid) + "/fd/" + std::to_string(fd);
    const ssize_t length = readlink(link.c_str(), target, sizeof target);
    return length > 0 ? std::string(target, static_cast<std::size_t>(length)) : std::string();
}

// The descriptors a process holds.
inline std::set<int> descriptors_of(pid_t pid) {
    std::set<int> found;
    const std::string directory = "/proc/" + std::to_string(pid) + "/fd";
    DIR* fds = opendir(directory.c_str());
    if (fds == nullptr) return found;
    while (const dirent* entry = readdir(fds))
        if (entry->d_name[0] != '.') found.insert(std::atoi(entry->d_name));
    closedir(fds);
    return found;
}

// Whether a process holds a descriptor that refers to `target`.
inline bool holds(pid_t pid, const std::string& target) {
    for (const int fd : descriptors_of(pid))
        if (descriptor_of(pid, fd) == target) return true;
    return false;
}

// The system call a process is blocked in (its number, as in
// /proc/PID/syscall), -1 when it runs or is gone.
inline long system_call_of(pid_t pid) {
    std::ifstream call("/proc/" + std::to_string(pid) + "/syscall");
    long number = -1;
    call >> number;
    return number;
}

// The bytes a process has read so far, from any descriptor.
inline long long bytes_read_by(pid_t pid) {
    std::ifstream io("/proc/" + std::to_string(pid) + "/io");
    std::string field;
    long long count = -1;
    while (io >> field >> count)
        if (field == "rchar:") return count;
    return -1;
}

// Polls, for at most `seconds`, until `done` holds.
template <class Condition>
bool within(double seconds, Condition done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

}  // namespace abacora::testing
