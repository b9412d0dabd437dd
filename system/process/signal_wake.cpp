#include "system/process/signal_wake.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>

namespace abacora::signal_wake {

namespace {

// Written by the handlers, so plain data only.
int wake_pipe[2] = {-1, -1};

}  // namespace

bool open() {
    return wake_pipe[0] >= 0 || pipe2(wake_pipe, O_NONBLOCK | O_CLOEXEC) == 0;
}

void close() {
    if (wake_pipe[0] < 0) return;
    ::close(wake_pipe[0]);
    ::close(wake_pipe[1]);
    wake_pipe[0] = wake_pipe[1] = -1;
}

void wake() noexcept {
    const int saved_errno = errno;
    const char byte = 0;
    if (write(wake_pipe[1], &byte, 1) < 0) {
        // A full pipe already wakes the next wait.
    }
    errno = saved_errno;
}

int fd() { return wake_pipe[0]; }

bool drain() {
    std::array<char, 64> drained;
    bool woken = false;
    while (wake_pipe[0] >= 0 && read(wake_pipe[0], drained.data(), drained.size()) > 0) woken = true;
    return woken;
}

}  // namespace abacora::signal_wake
