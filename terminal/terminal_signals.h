#pragma once
// The signals that concern the terminal. There is one terminal per process,
// so this state is the process's own:
//  - SIGWINCH: the terminal changed size; the next wait redraws.
//  - SIGTSTP: the program is asked to stop. The next wait gives the
//    terminal back as the end does, stops the process, and once it is
//    continued takes the terminal again and draws the screen whole. With a
//    handler of the program's own the library installs none, which would
//    cost two system calls on every update.
//  - SIGTERM, SIGHUP, SIGINT: the program is to end. The signal is noted
//    (system/process/end_signal.h); the next wait ends the program the ordinary
//    way, closing its files and restoring the terminal, and a system call
//    that blocks is interrupted rather than restarted. A second one before
//    the end ends the process at once after the emergency restore, so a
//    program that never waits can still be stopped.
//  - Every other signal whose default action ends the process (a crash,
//    SIGPIPE from a terminal that has gone, SIGUSR1, SIGALRM, the real-time
//    signals, ...): the emergency restore, then the same signal again with
//    its default action, so the process ends as its sender expects.
// The emergency restore puts back the terminal modes saved on the way in and
// writes, without waiting, the bytes that reset the terminal's attributes and
// cursor, to the screen's own descriptor (a shared one gets its file flags
// back); it also runs at exit() if the terminal was never restored the
// ordinary way.

#include <string_view>

#include <termios.h>

#include "terminal/undo_stack.h"

namespace abacora::terminal_signals {

// Installs the handlers and the wake pipe; `undo` gets the steps that
// remove them.
void install(UndoStack& undo);

// What the emergency restore does: set `modes` on the terminal `terminal`,
// write `reset` to `output`, and give `output` the file flags
// `output_flags` when they are not -1 (a descriptor the shell shares).
void arm_emergency_restore(int terminal, const termios& modes, int output, int output_flags,
                           std::string_view reset);
void disarm_emergency_restore();

// Readable whenever a signal has come; poll it beside the terminal.
int wake_fd();
// Empties the wake pipe. True when the size changed since the last call.
bool take_resize();
// True when a stop was asked for since the last call.
bool take_stop();
// Stops the process until it is continued.
void stop_until_continued();

// Ends the process by `signal` with its default action.
[[noreturn]] void die_of(int signal);

}  // namespace abacora::terminal_signals
