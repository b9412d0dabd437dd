/*
 * Checks the comparison of two screens: changed_runs takes the cells shown and the cells wanted
 * and returns runs of row, first column and length. The tests compare the whole list, so an extra,
 * missing or misordered run fails. The last one checks that the screen model lays out its cells as
 * the at helpers index them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "terminal/screen_diff.h"

namespace abacora {
namespace {

using Runs = std::vector<CellRun>;

// Rows and columns count from 1: row 25, column 80 is index 24 * 80 + 79 = 1999.
Cell& at(ScreenCells& cells, int row, int column) { return cells[(row - 1) * screen_columns + (column - 1)]; }
const Cell& at(const ScreenCells& cells, int row, int column) {
    return cells[(row - 1) * screen_columns + (column - 1)];
}

class ScreenDiffTest : public ::testing::Test {
protected:
    // Both start equal, so what a test writes to wanted is the whole difference.
    ScreenCells shown{};
    ScreenCells wanted{};
};

TEST_F(ScreenDiffTest, SameCellsNeedNothing) { EXPECT_EQ(changed_runs(shown, wanted), Runs{}); }

TEST_F(ScreenDiffTest, NeighbouringChangesFormOneRun) {
    at(wanted, 3, 10).code = 'a';
    at(wanted, 3, 11).code = 'b';
    at(wanted, 3, 12).code = 'c';
    EXPECT_EQ(changed_runs(shown, wanted), (Runs{{3, 10, 3}}));
}

TEST_F(ScreenDiffTest, UnchangedCellsSplitRuns) {
    at(wanted, 1, 1).code = 'a';
    at(wanted, 1, 3).code = 'b';
    // These two cells are adjacent in the array, at 159 and 160, yet a run must end with its row.
    at(wanted, 2, 80).code = 'c';
    at(wanted, 3, 1).code = 'd';
    EXPECT_EQ(changed_runs(shown, wanted), (Runs{{1, 1, 1}, {1, 3, 1}, {2, 80, 1}, {3, 1, 1}}));
}

TEST_F(ScreenDiffTest, AColourChangeAloneIsAChange) {
    at(wanted, 7, 5).attribute = 0x1F;
    EXPECT_EQ(changed_runs(shown, wanted), (Runs{{7, 5, 1}}));
}

TEST_F(ScreenDiffTest, WholeRowsAndTheBottomRightCell) {
    for (int column = 1; column <= screen_columns; ++column) at(wanted, 1, column).code = 'x';
    at(wanted, 25, 80).code = 'z';
    EXPECT_EQ(changed_runs(shown, wanted), (Runs{{1, 1, 80}, {25, 80, 1}}));
}

TEST_F(ScreenDiffTest, TheModelsCellsLieRowByRow) {
    // Each row holds a letter and a colour of its own at a column of its
    // own, so that a cell copied to the wrong place shows.
    Screen screen;
    for (int row = 1; row <= screen_rows; ++row) {
        screen.set_colours(row % 16);
        screen.place_cursor(row, row);
        screen.text(std::string(1, static_cast<char>('A' + row - 1)));
    }
    // The colour is still row 25's, 25 % 16 = 9. Filling the last cell must not scroll the screen,
    // or the front cell would lose its A.
    screen.place_cursor(25, 79);
    screen.text("AB");
    const ScreenCells& cells = screen.cells();
    for (int row = 1; row <= screen_rows; ++row)
        for (int column = 1; column <= screen_columns; ++column)
            ASSERT_EQ(at(cells, row, column), screen.cell(row, column)) << row << "," << column;
    EXPECT_EQ(cells.front(), (Cell{'A', 0x01}));
    EXPECT_EQ(at(cells, 2, 2), (Cell{'B', 0x02}));
    EXPECT_EQ(cells.back(), (Cell{'B', 0x09}));
}

}  // namespace
}  // namespace abacora
