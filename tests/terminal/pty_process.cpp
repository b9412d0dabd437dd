/*
 * Runs a program as a child on a new pseudo-terminal and lets a test play the terminal, writing
 * keys to the master side and gathering the output from it. Output is read by read_some() alone,
 * which appends to output_; the timed methods repeat it against a steady-clock deadline. The wait
 * status is collected once and kept in status_, which also tells the destructor whether a child is
 * left to kill.
 */
#include "tests/terminal/pty_process.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace abacora::testing {

namespace {

using Clock = std::chrono::steady_clock;

Clock::time_point after(double seconds) {
    return Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

// Never negative, because poll() takes a negative timeout as a wait without end.
int milliseconds_left(Clock::time_point end) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// Runs in the forked child and never returns. It leaves by _exit(), so the parent's exit handlers
// and copied stdio buffers are not run or flushed twice; 126 means the directory could not be
// entered, 127 that the program could not be started.
[[noreturn]] void run_child(const std::string& program, const std::vector<std::string>& arguments,
                            const std::string& term, const std::string& directory,
                            const std::vector<std::string>& environment) {
    // A program ended by a signal such as SIGSEGV then leaves no core file.
    const rlimit no_core{0, 0};
    setrlimit(RLIMIT_CORE, &no_core);
    setenv("TERM", term.c_str(), 1);
    change_environment(environment);
    if (chdir(directory.c_str()) != 0) _exit(126);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
}

}  // namespace

// putenv() keeps the pointer it is given, so the strings must outlive their use in the
// environment; in run_child() they last until execv() copies them.
void change_environment(const std::vector<std::string>& settings) {
    for (const std::string& setting : settings) {
        if (setting.find('=') == std::string::npos)
            unsetenv(setting.c_str());
        else
            putenv(const_cast<char*>(setting.c_str()));
    }
}

PtyProcess::PtyProcess(const std::string& program, const std::vector<std::string>& arguments, int rows,
                       int columns, const std::string& term, const std::string& directory,
                       const std::vector<std::string>& environment) {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    // The child gets the slave side as its controlling terminal and standard streams, with the
    // size already set before the program starts.
    pid_ = forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ == 0) run_child(program, arguments, term, directory, environment);
    if (pid_ > 0) slave_name_ = ptsname(master_);
}

PtyProcess::~PtyProcess() {
    // Once status_ is set the child has been reaped and its pid may belong to another process, so
    // it must not be signalled.
    if (pid_ > 0 && !status_) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
}

// Nothing to read within the time still gives true; false means only that no more can come.
bool PtyProcess::read_some(int milliseconds, std::size_t most) {
    if (master_ < 0) return false;
    pollfd watched{master_, POLLIN, 0};
    if (poll(&watched, 1, milliseconds) <= 0) return true;
    char bytes[4096];
    const ssize_t count = read(master_, bytes, std::min(most, sizeof bytes));
    if (count <= 0) return false;
    output_.append(bytes, static_cast<std::size_t>(count));
    return true;
}

std::size_t PtyProcess::read_at_most(std::size_t bytes) {
    const std::size_t before = output_.size();
    if (bytes > 0) read_some(0, bytes);
    return output_.size() - before;
}

// Searches all the output kept, so text from an earlier screen counts until forget_output() is
// called.
bool PtyProcess::read_until(std::string_view text, double seconds) {
    const auto end = after(seconds);
    while (output_.find(text) == std::string::npos) {
        if (Clock::now() >= end || !read_some(milliseconds_left(end))) return output_.find(text) != std::string::npos;
    }
    return true;
}

void PtyProcess::read_rest(double seconds) {
    const auto end = after(seconds);
    while (Clock::now() < end && read_some(milliseconds_left(end))) {
    }
}

void PtyProcess::type(std::string_view bytes) {
    if (write(master_, bytes.data(), bytes.size()) < 0) {
        // The program has gone; the test sees it in what follows.
    }
}

bool PtyProcess::paste(std::string_view bytes, double seconds) {
    const auto end = after(seconds);
    const int flags = fcntl(master_, F_GETFL);
    // A blocking write could hang while the program itself is stuck writing output that nobody
    // reads, so each turn also drains that output.
    fcntl(master_, F_SETFL, flags | O_NONBLOCK);
    while (!bytes.empty() && Clock::now() < end) {
        pollfd watched{master_, POLLIN | POLLOUT, 0};
        if (poll(&watched, 1, milliseconds_left(end)) <= 0) continue;
        if ((watched.revents & POLLIN) && !read_some(0)) break;
        if (watched.revents & (POLLHUP | POLLERR)) break;
        if (!(watched.revents & POLLOUT)) continue;
        const ssize_t count = write(master_, bytes.data(), bytes.size());
        if (count > 0) bytes.remove_prefix(static_cast<std::size_t>(count));
    }
    fcntl(master_, F_SETFL, flags);
    return bytes.empty();
}

// Opened by name because the parent keeps only the master; O_NOCTTY keeps it from becoming the
// test's own controlling terminal. If the open fails, all modes are zero.
termios PtyProcess::modes() const {
    termios modes{};
    const int slave = open(slave_name_.c_str(), O_RDWR | O_NOCTTY);
    if (slave >= 0) {
        tcgetattr(slave, &modes);
        close(slave);
    }
    return modes;
}

void PtyProcess::resize(int rows, int columns) {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    ioctl(master_, TIOCSWINSZ, &size);
}

void PtyProcess::send_signal(int signal) { kill(pid_, signal); }

void PtyProcess::hang_up() {
    close(master_);
    // Marks the descriptor as closed, so that read_some() gives false and the destructor does not
    // close it again.
    master_ = -1;
}

// A status already collected is returned at once, so repeated calls are fine.
std::optional<int> PtyProcess::wait_for_end(double seconds) {
    const auto end = after(seconds);
    while (!status_) {
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            status_ = status;
            break;
        }
        if (Clock::now() >= end) break;
        // Keep the terminal drained so that the program never blocks on it.
        if (!read_some(10)) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return status_;
}

TemporaryDirectory::TemporaryDirectory() {
    // mkdtemp() replaces the X's in place. If it fails, path_ stays empty and the destructor
    // removes nothing.
    std::string pattern = (std::filesystem::temp_directory_path() / "abacora-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
}

TemporaryDirectory::~TemporaryDirectory() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}

}  // namespace abacora::testing
