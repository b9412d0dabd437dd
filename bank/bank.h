#pragma once

#include "shell/program_state.h"

namespace abacora {

// The bank statement reconciliation, entered from the main menu. It never
// returns: it is left by a restart or by the stop.
[[noreturn]] void run_bank(Program& program);

}  // namespace abacora
