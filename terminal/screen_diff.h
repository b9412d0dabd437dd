#pragma once
// What changed between the screen the terminal shows and the model: runs of
// changed cells, row by row, so that only those are drawn again.

#include <array>
#include <cstddef>
#include <cstring>
#include <type_traits>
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

// Whether row `row_a` of `a` holds the same cells as row `row_b` of `b`
// (rows from 1): one comparison of their bytes, as equal cells are equal
// bytes.
static_assert(std::has_unique_object_representations_v<Cell>);
inline bool rows_equal(const ScreenCells& a, const ScreenCells& b, int row_a, int row_b) {
    const auto start = [](int row) { return static_cast<std::size_t>((row - 1) * screen_columns); };
    return std::memcmp(&a[start(row_a)], &b[start(row_b)], screen_columns * sizeof(Cell)) == 0;
}

}  // namespace abacora
