#pragma once
// The one pipe through which the program's signal handlers wake its waits:
// a handler only notes its signal and writes a byte here, and the wait for
// keys, which polls the pipe, does the work outside the handler (a resize,
// a stop, the end, collecting print commands that have ended).

namespace abacora::signal_wake {

// Makes the pipe unless it is there; false when none can be made, and
// then no wait wakes early (the work is still done at the next one).
bool open();
void close();

// Safe in a signal handler.
void wake() noexcept;

// Readable after a wake, until `drain`; -1 without the pipe.
int fd();
// True when there was a wake to take.
bool drain();

}  // namespace abacora::signal_wake
