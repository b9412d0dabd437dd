#pragma once

#include "shell/program_state.h"

namespace abacora {

// The recall adder, entered from the main menu. It never returns: it is left
// by a restart.
[[noreturn]] void run_recall_adder(Program& program);

}  // namespace abacora
