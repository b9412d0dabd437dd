#include "console/system/let_go_commands.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <vector>

namespace abacora::let_go_commands {

namespace {

// Written by the handler, so plain data only.
int wake_pipe[2] = {-1, -1};

std::vector<pid_t> let_go;

void on_child_ended(int) {
    const int saved_errno = errno;
    const char byte = 0;
    if (write(wake_pipe[1], &byte, 1) < 0) {
        // A full pipe already wakes the next wait.
    }
    errno = saved_errno;
}

// The pipe first, so that the handler always has it. Without either, the
// commands are still collected at the next print command's start and end.
void listen_for_ended_children() {
    if (pipe2(wake_pipe, O_NONBLOCK | O_CLOEXEC) != 0) return;
    struct sigaction action {};
    action.sa_handler = on_child_ended;
    action.sa_flags = SA_RESTART | SA_NOCLDSTOP;
    sigemptyset(&action.sa_mask);
    sigaction(SIGCHLD, &action, nullptr);
}

bool has_ended(pid_t pid) {
    const pid_t ended = waitpid(pid, nullptr, WNOHANG);
    return ended == pid || (ended < 0 && errno == ECHILD);
}

}  // namespace

void add(pid_t pid) {
    if (wake_pipe[0] < 0) listen_for_ended_children();
    let_go.push_back(pid);
    // It may have ended before it was kept.
    collect();
}

void collect() {
    if (wake_pipe[0] >= 0) {
        std::array<char, 64> drained;
        while (read(wake_pipe[0], drained.data(), drained.size()) > 0) {
        }
    }
    std::erase_if(let_go, has_ended);
}

int wake_fd() { return wake_pipe[0]; }

}  // namespace abacora::let_go_commands
