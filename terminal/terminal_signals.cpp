#include "terminal/terminal_signals.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "system/process/end_signal.h"
#include "system/process/signal_wake.h"

namespace abacora::terminal_signals {

namespace {

constexpr std::array<int, 3> termination_signals{SIGTERM, SIGHUP, SIGINT};
// Every other signal that ends a process by default, the real-time ones
// apart (their numbers are only known at run time) and SIGXFSZ, which the
// program ignores so that a write past the file-size limit fails instead.
constexpr std::array<int, 18> fatal_signals{
    SIGQUIT, SIGILL,    SIGTRAP, SIGABRT, SIGBUS,  SIGFPE,  SIGSEGV, SIGUSR1, SIGUSR2, SIGPIPE,
    SIGALRM, SIGSTKFLT, SIGXCPU, SIGVTALRM, SIGPROF, SIGIO, SIGPWR, SIGSYS,
};

// Read and written by the handlers, so plain data only.
volatile std::sig_atomic_t resized = 0;
volatile std::sig_atomic_t stop_asked = 0;

struct EmergencyRestore {
    volatile std::sig_atomic_t armed = 0;
    int terminal = -1;
    termios modes{};
    int output = -1;
    int output_flags = -1;
    std::array<char, 128> reset{};
    std::size_t reset_length = 0;
};
EmergencyRestore emergency;

// The reset is written once and without waiting: a terminal that takes no
// more gets what fits, or nothing.
void restore_in_emergency() {
    if (!emergency.armed) return;
    emergency.armed = 0;
    tcsetattr(emergency.terminal, TCSANOW, &emergency.modes);
    const bool shared = emergency.output_flags >= 0;
    if (shared) fcntl(emergency.output, F_SETFL, emergency.output_flags | O_NONBLOCK);
    if (write(emergency.output, emergency.reset.data(), emergency.reset_length) < 0) {
        // Nothing more can be done for a terminal that is gone or stuck.
    }
    if (shared) fcntl(emergency.output, F_SETFL, emergency.output_flags);
}

void on_resize(int) {
    resized = 1;
    signal_wake::wake();
}

void on_stop(int) {
    stop_asked = 1;
    signal_wake::wake();
}

void on_termination(int signal) {
    if (end_signal::noted() != 0) die_of(signal);
    end_signal::note(signal);
    signal_wake::wake();
}

void on_fatal(int signal) { die_of(signal); }

// A signal's action before the program's own, given back at the end.
struct PreviousAction {
    int signal;
    struct sigaction action;
};

// `restart`: whether a system call that the signal interrupts goes on as if
// nothing had happened. Not for the end: a blocked call must give way.
void handle(int signal, void (*handler)(int), bool restart, std::vector<PreviousAction>& previous) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = restart ? SA_RESTART : 0;
    PreviousAction before{signal, {}};
    if (sigaction(signal, &action, &before.action) == 0) previous.push_back(before);
}

void open_wake_pipe(UndoStack& undo) {
    if (signal_wake::open()) undo.push(signal_wake::close);
}

}  // namespace

void install(UndoStack& undo) {
    static const bool at_exit_registered = std::atexit(restore_in_emergency) == 0;
    (void)at_exit_registered;
    open_wake_pipe(undo);
    // The actions before are given back in one step, the last set first:
    // a step of its own for each signal took more instructions than the
    // calls that set them.
    std::vector<PreviousAction> previous;
    previous.reserve(2 + termination_signals.size() + fatal_signals.size() +
                     static_cast<std::size_t>(SIGRTMAX - SIGRTMIN + 1));
    handle(SIGWINCH, on_resize, true, previous);
    handle(SIGTSTP, on_stop, true, previous);
    for (int signal : termination_signals) handle(signal, on_termination, false, previous);
    for (int signal : fatal_signals) handle(signal, on_fatal, true, previous);
    for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) handle(signal, on_fatal, true, previous);
    undo.push([previous = std::move(previous)] {
        for (auto before = previous.rbegin(); before != previous.rend(); ++before)
            sigaction(before->signal, &before->action, nullptr);
    });
}

void arm_emergency_restore(int terminal, const termios& modes, int output, int output_flags,
                           std::string_view reset) {
    emergency.armed = 0;
    emergency.terminal = terminal;
    emergency.modes = modes;
    emergency.output = output;
    emergency.output_flags = output_flags;
    emergency.reset_length = std::min(reset.size(), emergency.reset.size());
    std::memcpy(emergency.reset.data(), reset.data(), emergency.reset_length);
    emergency.armed = 1;
}

void disarm_emergency_restore() { emergency.armed = 0; }

int wake_fd() { return signal_wake::fd(); }

bool take_resize() {
    signal_wake::drain();
    const bool was_resized = resized != 0;
    resized = 0;
    return was_resized;
}

bool take_stop() {
    const bool was_asked = stop_asked != 0;
    stop_asked = 0;
    return was_asked;
}

// SIGSTOP rather than SIGTSTP with its default action, which the system
// drops for a process whose group no shell controls.
void stop_until_continued() { raise(SIGSTOP); }

void die_of(int signal) {
    restore_in_emergency();
    std::signal(signal, SIG_DFL);
    sigset_t just_this;
    sigemptyset(&just_this);
    sigaddset(&just_this, signal);
    sigprocmask(SIG_UNBLOCK, &just_this, nullptr);
    raise(signal);
    _exit(128 + signal);
}

}  // namespace abacora::terminal_signals
