#pragma once

#include "console/console.h"
#include "console/run_error.h"

namespace abacora {

// Runs the program from its start-up sequence until it ends, restarting it
// as often as it asks; returns how it ended.
ProgramExit run_program(Console& console);

}  // namespace abacora
