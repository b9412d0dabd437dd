#pragma once

#include "column_adder/sheet.h"
#include "shell/program_state.h"

namespace abacora {

// Prints the sheet by reading the screen back: a carriage return and a line
// end, then rows 1 to the deepest-row mark plus 1, each cell's character as
// an item of its own (the printer ends each 80-character line by itself),
// then a form feed and a line end. Colours are not copied.
void print_screen(Program& program, const Sheet& sheet);

}  // namespace abacora
