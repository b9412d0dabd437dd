#pragma once
// What changed between the screen the terminal shows and the model: runs of
// changed cells, row by row, so that only those are drawn again.

#include <array>
#include <vector>

#include "console/screen.h"

namespace abacora {

// A stretch of changed cells on one row; rows and columns count from 1.
struct CellRun {
    int row = 1;
    int column = 1;
    int length = 0;
    friend bool operator==(const CellRun&, const CellRun&) = default;
};

// The maximal runs of cells that differ, top to bottom and left to right.
std::vector<CellRun> changed_runs(const ScreenCells& shown, const ScreenCells& wanted);

}  // namespace abacora
