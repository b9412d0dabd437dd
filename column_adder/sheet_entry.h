#pragma once

#include "column_adder/sheet.h"
#include "shell/program_state.h"

namespace abacora {

enum class SheetEnd {
    complete,  // the sixth sheet column is done
    printed,   // "P" at a cell closed the sheet with a total and a printout
};

// Takes figures cell by cell, top to bottom, column after column, until the
// sheet is complete or "P" prints it. "Z" at any cell restarts the program.
SheetEnd fill_sheet(Program& program, Sheet& sheet);

}  // namespace abacora
