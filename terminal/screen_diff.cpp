/*
 * Finds changed cells with a cheap byte comparison of the whole row first, and scans cell by cell
 * only the rows that fail it.
 */
#include "terminal/screen_diff.h"

namespace abacora {

std::vector<CellRun> changed_runs(const ScreenCells& shown, const ScreenCells& wanted) {
    std::vector<CellRun> runs;
    for (int row = 1; row <= screen_rows; ++row) {
        // Most rows of an update are as they were.
        if (rows_equal(shown, wanted, row, row)) continue;
        const std::size_t start = (row - 1) * screen_columns;
        int column = 1;
        while (column <= screen_columns) {
            if (shown[start + column - 1] == wanted[start + column - 1]) {
                ++column;
                continue;
            }
            const int first = column;
            // The bound is tested first, so a run ends with its row; if columns 3 to 5 differ,
            // this stops at 6, giving length 3.
            while (column <= screen_columns && !(shown[start + column - 1] == wanted[start + column - 1]))
                ++column;
            runs.push_back(CellRun{row, first, column - first});
        }
    }
    return runs;
}

}  // namespace abacora
