#pragma once

#include "shell/program_state.h"

namespace abacora {

// Closes the printer, the one file open across the tools; a tool's data
// file closes with the tool's own state. A print command that reports as
// it ends that its printout failed gets the printer-fault recovery, and the
// caller goes on with what it was doing.
void close_all_files(Program& program);

// Clears the program-wide state (the printer, the trap's record of the last
// error). Each tool calls it as its first step and makes its own state anew.
void state_reset(Program& program);

// Abandons every open call and starts the program again from its start-up
// sequence, which draws the title screen. Never returns.
[[noreturn]] void restart();

}  // namespace abacora
