#include "system/process/print_command.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <utility>

#include "system/process/blocking.h"
#include "system/process/broken_pipe.h"
#include "system/process/end_signal.h"
#include "system/process/error_drain.h"
#include "system/process/let_go_commands.h"
#include "system/process/signal_wake.h"
#include "console/visible_text.h"

extern char** environ;

namespace abacora {

namespace {

constexpr const char* shell = "/bin/sh";
constexpr int wait_slice_milliseconds = 10;
// A pipe holds this much by default: reading as much at a time takes all
// that a command that has ended left there, and never keeps the program
// reading for long from one that writes without end.
constexpr std::size_t pipe_capacity = 64 * 1024;
constexpr std::size_t read_size = 16 * 1024;

void close_descriptor(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

// The command's standard input from `input`, its output to /dev/null, its
// errors to `errors`, and no other descriptor of the program: libraries
// open theirs without close-on-exec (the sound library's output, say), and
// a command holding them would keep them from being closed. False when any
// of it cannot be arranged.
bool redirect_streams(posix_spawn_file_actions_t& actions, int input, int errors) {
    return posix_spawn_file_actions_adddup2(&actions, input, STDIN_FILENO) == 0 &&
           posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0) == 0 &&
           posix_spawn_file_actions_adddup2(&actions, errors, STDERR_FILENO) == 0 &&
           posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1) == 0;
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

void close_pipe(int (&ends)[2]) {
    ::close(ends[0]);
    ::close(ends[1]);
}

}  // namespace

// The program's ends of both pipes do not block: it writes the input only
// as far as the pipe takes it and reads the errors only as far as they are
// there, so that it can turn to the other at once.
std::unique_ptr<PrintCommand> PrintCommand::start(const std::string& command) {
    let_go_commands::collect();
    int input[2];
    if (pipe2(input, O_CLOEXEC) != 0) return nullptr;
    int errors[2];
    if (pipe2(errors, O_CLOEXEC) != 0) {
        close_pipe(input);
        return nullptr;
    }
    const pid_t pid = set_blocking(input[1], false) && set_blocking(errors[0], false)
                          ? spawn_shell(command, input[0], errors[1])
                          : -1;
    ::close(input[0]);
    ::close(errors[1]);
    if (pid < 0) {
        ::close(input[1]);
        ::close(errors[0]);
        return nullptr;
    }
    return std::unique_ptr<PrintCommand>(new PrintCommand(command, pid, input[1], errors[0]));
}

PrintCommand::PrintCommand(std::string command, pid_t pid, int input_fd, int errors_fd)
    : command_(std::move(command)), pid_(pid), input_fd_(input_fd), errors_fd_(errors_fd) {}

PrintCommand::~PrintCommand() {
    close_descriptor(input_fd_);
    if (pid_ > 0) let_go();
    close_descriptor(errors_fd_);
}

// The wake pipe is watched too: a signal that asks the program to end just
// before the poll would otherwise leave it waiting for the command. Any
// other signal's wake is passed on to the wait for keys, which does its work.
std::size_t PrintCommand::feed(std::string_view bytes) {
    std::size_t taken = 0;
    bool woken = false;
    while (taken < bytes.size()) {
        pollfd watched[3] = {{input_fd_, POLLOUT, 0}, {errors_fd_, POLLIN, 0}, {signal_wake::fd(), POLLIN, 0}};
        if (end_signal::retry_interrupted([&] { return poll(watched, 3, -1); }) < 0) break;
        if (watched[2].revents != 0) {
            end_signal::end_if_noted();
            woken = signal_wake::drain() || woken;
        }
        if (watched[1].revents != 0) read_errors();
        if (watched[0].revents == 0) continue;
        const ssize_t written = write_guarded(input_fd_, bytes.substr(taken));
        if (written < 0 && errno == EAGAIN) continue;
        if (written <= 0) break;
        taken += static_cast<std::size_t>(written);
    }
    if (woken) signal_wake::wake();
    return taken;
}

void PrintCommand::read_errors() {
    std::array<char, read_size> bytes;
    for (std::size_t got = 0; errors_fd_ >= 0 && got < pipe_capacity;) {
        const ssize_t count = read(errors_fd_, bytes.data(), bytes.size());
        if (count < 0 && errno == EINTR) continue;
        if (count < 0 && errno == EAGAIN) return;
        if (count <= 0) {
            // The end, or a pipe that cannot be read: nothing more will come.
            close_descriptor(errors_fd_);
            return;
        }
        errors_.add({bytes.data(), static_cast<std::size_t>(count)});
        got += static_cast<std::size_t>(count);
    }
}

void PrintCommand::wait_a_moment() {
    pollfd errors{errors_fd_, POLLIN, 0};
    if (poll(&errors, 1, wait_slice_milliseconds) > 0) read_errors();
}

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
            let_go();
            return {};
        }
        wait_a_moment();
    }
    pid_ = -1;
    let_go_commands::collect();
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return {};
    read_errors();
    return failure_note(status);
}

void PrintCommand::let_go() {
    if (errors_fd_ >= 0)
        if (const pid_t reader = start_error_drain(std::exchange(errors_fd_, -1)); reader > 0)
            let_go_commands::add(reader);
    let_go_commands::add(std::exchange(pid_, -1));
}

std::string PrintCommand::failure_note(int status) const {
    std::string note = "abacora: the print command \"" + with_controls_shown(command_) + "\" ";
    if (WIFEXITED(status))
        note += "failed with exit status " + std::to_string(WEXITSTATUS(status));
    else if (WIFSIGNALED(status))
        note += "was ended by signal " + std::to_string(WTERMSIG(status));
    else
        note += "failed";
    if (const std::string line = errors_.last_line(); !line.empty()) note += ": " + line;
    return note;
}

}  // namespace abacora
