#pragma once

#include "column_adder/sheet.h"
#include "shell/program_state.h"

namespace abacora {

// Shows the running total with "T" at the current cell, sets it back to 0
// and moves to the last row, so that the sheet column ends; a high tone.
void take_total(Program& program, Sheet& sheet);

// Shows the running total with "S" at the current cell, which it takes like
// a figure; the running total stays. A low tone.
void take_subtotal(Program& program, Sheet& sheet);

}  // namespace abacora
