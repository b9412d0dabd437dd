#include "terminal/screen_diff.h"

#include <cstring>
#include <type_traits>

namespace abacora {

namespace {

// Most rows of an update are as they were; one comparison of their bytes
// passes over them. Equal cells are equal bytes.
static_assert(std::has_unique_object_representations_v<Cell>);
bool row_is_unchanged(const ScreenCells& shown, const ScreenCells& wanted, std::size_t start) {
    return std::memcmp(&shown[start], &wanted[start], screen_columns * sizeof(Cell)) == 0;
}

}  // namespace

std::vector<CellRun> changed_runs(const ScreenCells& shown, const ScreenCells& wanted) {
    std::vector<CellRun> runs;
    for (int row = 1; row <= screen_rows; ++row) {
        const std::size_t start = (row - 1) * screen_columns;
        if (row_is_unchanged(shown, wanted, start)) continue;
        int column = 1;
        while (column <= screen_columns) {
            if (shown[start + column - 1] == wanted[start + column - 1]) {
                ++column;
                continue;
            }
            const int first = column;
            while (column <= screen_columns && !(shown[start + column - 1] == wanted[start + column - 1]))
                ++column;
            runs.push_back(CellRun{row, first, column - first});
        }
    }
    return runs;
}

}  // namespace abacora
