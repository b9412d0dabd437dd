#pragma once
// The errors of a print command that is let go are still read, and thrown
// away, until the command and all it started have closed them: a pipe left
// unread would hold the command up once full, and a pipe closed would end
// it by SIGPIPE at its next warning, its printout with it. A process of its
// own reads them, so that this goes on after the program has ended too.

#include <sys/types.h>

namespace abacora {

// Starts the reader of `errors_fd` and closes the program's own copy; the
// reader's pid, to be collected as a command let go, or -1 when none could
// be started (the command's later errors then fail).
pid_t start_error_drain(int errors_fd);

}  // namespace abacora
