#include "system/process/let_go_commands.h"

#include <sys/wait.h>

#include <cerrno>
#include <csignal>
#include <vector>

#include "system/process/signal_wake.h"

namespace abacora::let_go_commands {

namespace {

std::vector<pid_t> let_go;
bool listening = false;

void on_child_ended(int) { signal_wake::wake(); }

// The pipe first, so that the handler always has it. Without either, the
// commands are still collected at the next print command's start and end.
void listen_for_ended_children() {
    if (!signal_wake::open()) return;
    listening = true;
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
    if (!listening) listen_for_ended_children();
    let_go.push_back(pid);
    // It may have ended before it was kept.
    collect();
}

void collect() { std::erase_if(let_go, has_ended); }

}  // namespace abacora::let_go_commands
