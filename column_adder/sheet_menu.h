#pragma once

#include "column_adder/sheet.h"
#include "shell/program_state.h"

namespace abacora {

// The foot of a completed sheet: a running total above 0 is shown as the
// final total at row 22 of the last figure field.
void finish_sheet(Program& program, Sheet& sheet);

// "S-P-R" at row 23: "S" restarts the program, "P" prints the sheet again,
// "R" asks for a new sheet, which is when this returns. Every other key is
// ignored.
void sheet_menu(Program& program, const Sheet& sheet);

}  // namespace abacora
