#include <gtest/gtest.h>

#include <vector>

#include "console/terminal/screen_diff.h"

namespace abacora {
namespace {

using Runs = std::vector<CellRun>;

Cell& at(ScreenCells& cells, int row, int column) { return cells[(row - 1) * screen_columns + (column - 1)]; }
const Cell& at(const ScreenCells& cells, int row, int column) {
    return cells[(row - 1) * screen_columns + (column - 1)];
}

class ScreenDiffTest : public ::testing::Test {
protected:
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

TEST_F(ScreenDiffTest, CellsOfTheModelAreCopiedRowByRow) {
    Screen screen;
    screen.place_cursor(25, 79);
    screen.text("AB");
    const ScreenCells cells = cells_of(screen);
    EXPECT_EQ(at(cells, 25, 79), screen.cell(25, 79));
    EXPECT_EQ(cells.back().code, 'B');
    EXPECT_EQ(cells.front(), screen.cell(1, 1));
}

}  // namespace
}  // namespace abacora
