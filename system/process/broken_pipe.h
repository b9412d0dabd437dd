#pragma once
// A printer destination that stops reading (a print command that has ended,
// a FIFO whose reader has gone) makes the next write to it raise SIGPIPE,
// which would end the program. While a printer is open, its writes are
// guarded: a SIGPIPE raised by one of them only makes that write fail
// (EPIPE). A SIGPIPE at any other time (a terminal that has gone) goes where
// it went before: to the terminal's handler, or to the default action.

#include <sys/types.h>

#include <cstddef>
#include <string_view>

namespace abacora {

// Installed while a printer is open. Guards nest: the first one installs the
// handler, the last one to go puts back the action that the first found.
class BrokenPipeGuard {
public:
    // Error 25 when the handler cannot be installed: a printer is never
    // written without it.
    BrokenPipeGuard();
    ~BrokenPipeGuard();
    BrokenPipeGuard(const BrokenPipeGuard&) = delete;
    BrokenPipeGuard& operator=(const BrokenPipeGuard&) = delete;
};

// One write(2) of `bytes` to `fd` under the guard, made again when a signal
// interrupts it. A signal that asks the program to end while the destination
// takes no more ends the program from here (system/process/end_signal.h).
ssize_t write_guarded(int fd, std::string_view bytes);

// Writes every byte to `fd`, as few writes as the destination allows, under
// the guard. Returns how many went, fewer than all when the destination
// fails or stops reading.
std::size_t write_fully(int fd, std::string_view bytes);

}  // namespace abacora
