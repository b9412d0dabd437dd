#include "system/process/error_drain.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "system/process/blocking.h"

namespace abacora {

namespace {

constexpr std::size_t discard_size = 4096;

// In the reader, which is a copy of a program that may have threads, only
// calls that are safe after fork(). It keeps no descriptor of the program
// but the pipe, and takes signals as the command does.
[[noreturn]] void discard_until_closed(int fd) {
    struct sigaction by_default {};
    by_default.sa_handler = SIG_DFL;
    for (int signal = 1; signal < NSIG; ++signal) sigaction(signal, &by_default, nullptr);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    if (fd > 0) close_range(0, static_cast<unsigned>(fd) - 1, 0);
    close_range(static_cast<unsigned>(fd) + 1, ~0U, 0);
    set_blocking(fd, true);
    char bytes[discard_size];
    for (;;) {
        const ssize_t count = read(fd, bytes, sizeof bytes);
        if (count == 0 || (count < 0 && errno != EINTR)) _exit(0);
    }
}

}  // namespace

// Every signal is held back across the fork, so that none runs one of the
// program's handlers in the reader before it has put them aside.
pid_t start_error_drain(int errors_fd) {
    sigset_t all;
    sigset_t before;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &before);
    const pid_t reader = fork();
    if (reader == 0) discard_until_closed(errors_fd);
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    ::close(errors_fd);
    return reader;
}

}  // namespace abacora
