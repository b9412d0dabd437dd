#pragma once

#include "recall_adder/adder_state.h"
#include "shell/program_state.h"

namespace abacora {

// Shows the final total and its menu from column 1 of the current row, and
// keeps coming back to it after a check or a printout. Returns only for
// "3", when the adder starts over; any other choice restarts the program.
void final_total_routine(Program& program, AdderState& state);

}  // namespace abacora
