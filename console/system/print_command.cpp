#include "console/system/print_command.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <utility>

#include "console/system/broken_pipe.h"
#include "console/system/end_signal.h"
#include "console/visible_text.h"

extern char** environ;

namespace abacora {

namespace {

constexpr const char* shell = "/bin/sh";
constexpr int wait_slice_milliseconds = 10;
// How much of the end of the command's standard error is read for its last
// line, and how much of that line is shown.
constexpr std::size_t error_tail_bytes = 4096;
constexpr std::size_t longest_error_line = 200;

// Commands that were still running when they were let go. SIGCHLD collects
// each as it ends, so none is left a zombie; the handler reads the table.
constexpr std::size_t most_let_go = 64;
std::array<std::atomic<pid_t>, most_let_go> let_go_commands{};

void collect_ended_commands() {
    for (std::atomic<pid_t>& slot : let_go_commands) {
        pid_t pid = slot.load();
        if (pid > 0 && waitpid(pid, nullptr, WNOHANG) == pid) slot.compare_exchange_strong(pid, 0);
    }
}

void on_child_ended(int) {
    const int saved_errno = errno;
    collect_ended_commands();
    errno = saved_errno;
}

void let_go_of(pid_t pid) {
    static const bool handler_installed = [] {
        struct sigaction action {};
        action.sa_handler = on_child_ended;
        action.sa_flags = SA_RESTART | SA_NOCLDSTOP;
        sigemptyset(&action.sa_mask);
        return sigaction(SIGCHLD, &action, nullptr) == 0;
    }();
    (void)handler_installed;
    for (std::atomic<pid_t>& slot : let_go_commands) {
        pid_t empty = 0;
        if (slot.compare_exchange_strong(empty, pid)) break;
    }
    // It may have ended before it was in the table.
    collect_ended_commands();
}

void close_descriptor(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

// The command's standard input from `input`, its output to /dev/null, its
// errors to `errors`. False when any of it cannot be arranged.
bool redirect_streams(posix_spawn_file_actions_t& actions, int input, int errors) {
    return posix_spawn_file_actions_adddup2(&actions, input, STDIN_FILENO) == 0 &&
           posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0) == 0 &&
           posix_spawn_file_actions_adddup2(&actions, errors, STDERR_FILENO) == 0;
}

// The command starts with every signal at its default and none blocked,
// whatever the program has done with them. False when that cannot be
// arranged.
bool reset_signals(posix_spawnattr_t& attributes) {
    sigset_t signals;
    sigfillset(&signals);
    if (posix_spawnattr_setsigdefault(&attributes, &signals) != 0) return false;
    sigemptyset(&signals);
    return posix_spawnattr_setsigmask(&attributes, &signals) == 0 &&
           posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK) == 0;
}

// Runs `/bin/sh -c command` with its streams as above; -1 when it cannot be
// started, for whatever reason.
pid_t spawn_shell(const std::string& command, int input, int errors) {
    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0) return -1;
    posix_spawnattr_t attributes;
    if (posix_spawnattr_init(&attributes) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return -1;
    }
    std::string program_name = "sh";
    std::string option = "-c";
    std::string line = command;
    char* arguments[] = {program_name.data(), option.data(), line.data(), nullptr};
    pid_t pid = -1;
    if (!redirect_streams(actions, input, errors) || !reset_signals(attributes) ||
        posix_spawn(&pid, shell, &actions, &attributes, arguments, environ) != 0)
        pid = -1;
    // Their destruction only frees memory; nothing of the command hangs on it.
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

}  // namespace

std::unique_ptr<PrintCommand> PrintCommand::start(const std::string& command) {
    int input[2];
    if (pipe2(input, O_CLOEXEC) != 0) return nullptr;
    int errors = memfd_create("abacora-print-errors", MFD_CLOEXEC);
    if (errors < 0) {
        ::close(input[0]);
        ::close(input[1]);
        return nullptr;
    }
    const pid_t pid = spawn_shell(command, input[0], errors);
    ::close(input[0]);
    if (pid < 0) {
        ::close(input[1]);
        ::close(errors);
        return nullptr;
    }
    return std::unique_ptr<PrintCommand>(new PrintCommand(command, pid, input[1], errors));
}

PrintCommand::PrintCommand(std::string command, pid_t pid, int input_fd, int errors_fd)
    : command_(std::move(command)), pid_(pid), input_fd_(input_fd), errors_fd_(errors_fd) {}

PrintCommand::~PrintCommand() {
    close_descriptor(input_fd_);
    close_descriptor(errors_fd_);
    if (pid_ > 0) let_go_of(pid_);
}

bool PrintCommand::feed(std::string_view bytes) { return write_fully(input_fd_, bytes); }

std::string PrintCommand::finish(double seconds) {
    close_descriptor(input_fd_);
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                             std::chrono::duration<double>(seconds));
    int status = 0;
    for (;;) {
        const pid_t ended = waitpid(pid_, &status, WNOHANG);
        if (ended == pid_) break;
        if (ended < 0 && errno != EINTR) {
            pid_ = -1;
            return {};
        }
        if (end_signal::noted() != 0 || Clock::now() >= deadline) {
            let_go_of(std::exchange(pid_, -1));
            return {};
        }
        poll(nullptr, 0, wait_slice_milliseconds);
    }
    pid_ = -1;
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return {};
    return failure_note(status);
}

std::string PrintCommand::failure_note(int status) const {
    std::string note = "abacora: the print command \"" + with_controls_shown(command_) + "\" ";
    if (WIFEXITED(status))
        note += "failed with exit status " + std::to_string(WEXITSTATUS(status));
    else if (WIFSIGNALED(status))
        note += "was ended by signal " + std::to_string(WTERMSIG(status));
    else
        note += "failed";
    if (const std::string line = last_error_line(); !line.empty()) note += ": " + line;
    return note;
}

std::string PrintCommand::last_error_line() const {
    struct stat status {};
    if (fstat(errors_fd_, &status) != 0 || status.st_size <= 0) return {};
    const auto size = static_cast<std::size_t>(status.st_size);
    const std::size_t start = size > error_tail_bytes ? size - error_tail_bytes : 0;
    std::string tail(size - start, '\0');
    // A read of a file in memory does not wait; an interrupted one is simply
    // made again.
    ssize_t got;
    do {
        got = pread(errors_fd_, tail.data(), tail.size(), static_cast<off_t>(start));
    } while (got < 0 && errno == EINTR);
    if (got <= 0) return {};
    tail.resize(static_cast<std::size_t>(got));
    tail.erase(tail.find_last_not_of(" \t\r\n") + 1);
    const std::size_t line_start = tail.find_last_of('\n');
    std::string line = tail.substr(line_start == std::string::npos ? 0 : line_start + 1);
    if (line.size() > longest_error_line) line.resize(longest_error_line);
    return with_controls_shown(line);
}

}  // namespace abacora
