#pragma once

#include "recall_adder/adder_state.h"
#include "shell/program_state.h"

namespace abacora {

// Takes typed lines onto the tape with the running total until a "T" or a
// full tape leads to the final total. Returns when the final-total routine
// returns, that is when the tool is to start over with an empty tape.
void run_entry_loop(Program& program, AdderState& state);

}  // namespace abacora
