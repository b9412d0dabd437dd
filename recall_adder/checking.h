#pragma once

#include "recall_adder/adder_state.h"
#include "shell/program_state.h"

namespace abacora {

// The checking procedure: shows every figure from slot 2 to the next slot,
// takes corrections, rewrites every subtotal slot from the corrected figures
// and recomputes the running total. Ends with a beep and the redraw request
// raised.
void check_tape(Program& program, AdderState& state);

}  // namespace abacora
