#pragma once
// A signal that asks the program to end (SIGTERM, SIGHUP, SIGINT) is noted
// here by the terminal's handler. The waits for keys and for the clock end
// at once and the program ends the ordinary way. A system call that blocks
// (a printer that takes no more, a print command still running) is
// interrupted by the signal instead of being restarted, and ends the
// program from there. The screen's output never waits, so a terminal that
// takes no more holds no one: the next wait for keys ends the program.

#include <cerrno>

namespace abacora::end_signal {

// Notes the signal. Safe in a signal handler.
void note(int signal) noexcept;

// The signal noted, 0 while none has come.
int noted() noexcept;

// For a system call that failed with EINTR: when a signal asked the program
// to end, unwinds with ProgramExit; otherwise returns, and the call is to be
// made again.
void end_if_noted();

// Makes a system call (one that returns -1 and sets errno when it fails)
// again for as long as a signal interrupts it, unless the signal asks the
// program to end.
template <class Call>
auto retry_interrupted(Call&& call) {
    for (;;) {
        const auto result = call();
        if (result != -1 || errno != EINTR) return result;
        end_if_noted();
    }
}

}  // namespace abacora::end_signal
