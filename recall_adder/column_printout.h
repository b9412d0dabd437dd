#pragma once

#include "recall_adder/adder_state.h"
#include "shell/program_state.h"

namespace abacora {

// Prints the tape in five vertical columns, reading down the first column
// and then the next, with the final total under it. Changes nothing of the
// tape or the total.
void column_printout(Program& program, const AdderState& state);

}  // namespace abacora
