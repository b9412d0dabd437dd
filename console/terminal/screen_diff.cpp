/*
 * Flattens a screen into row-by-row cells and finds the stretches in which two such copies differ.
 */
#include "console/terminal/screen_diff.h"

namespace abacora {

ScreenCells cells_of(const Screen& screen) {
    ScreenCells cells;
    for (int row = 1; row <= screen_rows; ++row)
        for (int column = 1; column <= screen_columns; ++column)
            cells[(row - 1) * screen_columns + (column - 1)] = screen.cell(row, column);
    return cells;
}

std::vector<CellRun> changed_runs(const ScreenCells& shown, const ScreenCells& wanted) {
    std::vector<CellRun> runs;
    for (int row = 1; row <= screen_rows; ++row) {
        const std::size_t start = (row - 1) * screen_columns;
        int column = 1;
        while (column <= screen_columns) {
            if (shown[start + column - 1] == wanted[start + column - 1]) {
                ++column;
                continue;
            }
            const int first = column;
            while (column <= screen_columns && !(shown[start + column - 1] == wanted[start + column - 1]))
                ++column;
            // Changes in columns 3 to 5 leave `column` at 6, so the length is 6 - 3 = 3. A run
            // ends with its row, even when the next row starts with a change.
            runs.push_back(CellRun{row, first, column - first});
        }
    }
    return runs;
}

}  // namespace abacora
