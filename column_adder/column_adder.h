#pragma once

#include "shell/program_state.h"

namespace abacora {

// The column adder, entered from the main menu. It never returns: it is left
// by a restart.
[[noreturn]] void run_column_adder(Program& program);

}  // namespace abacora
