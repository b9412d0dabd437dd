/*
 * Runs the column adder on a scripted keyboard and checks the screen rows, sounds and ending it
 * leaves. The keys have to be queued before run(), because the run ends with input_lost once the
 * script is used up; what stood on the screen then can still be read. The first key leaves the
 * instruction screen, and each later entry goes to the next cell. Figures start in row 2 of a
 * column, and a total closes the column and moves on to the next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/column_adder/sheet_run.h"

namespace abacora::testing {
namespace {

// Keeps the beeps in the order they sounded, with their times, so that a test can measure the gap
// between two of them.
std::vector<Sound> beeps_of(const SheetRun& run) {
    std::vector<Sound> beeps;
    for (const Sound& sound : run.keyboard.sounds())
        if (sound.kind == Sound::beep) beeps.push_back(sound);
    return beeps;
}

TEST(InstructionScreen, TitleAndKeysWithTheLongTextWrappingOntoRow13) {
    SheetRun run;
    run.run();
    for (int r = 1; r <= 25; ++r) {
        std::string expected = blank_row;
        switch (r) {
            case 10: expected = row_of({{30, "7 COLUMN ADDER"}}); break;
            case 11:
                expected = row_of(
                    {{1, "Enter T for Total, S for SubTotal, Z to abort, or P for a Total plus Printout."}});
                break;
            case 12:
                // This text is exactly 80 characters with its closing blank, so it needs no
                // padding and the rest of the sentence starts on row 13.
                expected = "After the seventh column is complete. press P for the Printout, R to restart or ";
                break;
            case 13:
                expected = row_of({{1, "       S to change the type of Adder. - NOW PRESS ANY KEY TO START."}});
                break;
        }
        EXPECT_EQ(run.row(r), expected) << "row " << r;
    }
}

// The total is 100 + 2.5 - 3 = 99.50, and a lower-case t serves as well as T. The next column is
// already open: its header is in row 1 and its prompt in row 2.
TEST(SheetEntry, FirstColumnHasItsHeaderAtRow1AndFiguresThroughTheMask) {
    SheetRun run;
    open_sheet(run.keyboard);
    enter(run.keyboard, {"100", "2.5", "-3", "t"});
    run.run();
    EXPECT_EQ(run.row(1), row_of({{5, header}, {18, header}}));
    EXPECT_EQ(run.row(2), row_of({{1, "      100.00"}, {15, "? "}}));
    EXPECT_EQ(run.row(3), row_of({{1, "        2.50"}}));
    EXPECT_EQ(run.row(4), row_of({{1, "       -3.00"}}));
    EXPECT_EQ(run.row(5), row_of({{1, "       99.50T"}}));
    EXPECT_EQ(run.row(6), blank_row);
    ASSERT_EQ(run.keyboard.sounds().size(), 1u);
    EXPECT_EQ(run.keyboard.sounds()[0].kind, Sound::tone);
    EXPECT_EQ(run.keyboard.sounds()[0].hertz, 1500);
    EXPECT_DOUBLE_EQ(run.keyboard.sounds()[0].seconds, 1 / ticks_per_second);
}

TEST(SheetEntry, SixColumnsStandAtTheirAnchorsAndATotalInTheSixthEndsTheSheet) {
    SheetRun run;
    open_sheet(run.keyboard);
    for (int column = 0; column < 6; ++column) enter(run.keyboard, {"7", "T"});
    run.run();
    Pieces headers, figures, totals;
    for (int field : figure_fields) {
        // A header starts 4 columns right of its figure field: 1 gives 5, 14 gives 18.
        headers.push_back({field + 4, header});
        figures.push_back({field, "        7.00"});
        totals.push_back({field, "        7.00T"});
    }
    EXPECT_EQ(run.row(1), row_of(headers));
    EXPECT_EQ(run.row(2), row_of(figures));
    EXPECT_EQ(run.row(3), row_of(totals));
    EXPECT_EQ(run.row(22), blank_row);  // a running total of 0 is not shown
    EXPECT_EQ(run.row(23), row_of({{72, "S-P-R"}}));
    EXPECT_EQ(tones_of(run.keyboard, 1500), 6);
}

// The 21 figures fill rows 2 to 22, so the column ends without a T. The total 21.00T then stands
// in row 1 of the second column in place of a header, and the third column has its header again.
TEST(SheetEntry, ColumnThatRunsOutOfRowsPassesItsTotalOnWithoutAHeader) {
    SheetRun run;
    open_sheet(run.keyboard);
    enter_times(run.keyboard, 21, "1");
    enter(run.keyboard, {"T"});
    run.run();
    EXPECT_EQ(run.row(22), row_of({{1, "        1.00"}}));
    EXPECT_EQ(run.row(1), row_of({{5, header}, {14, "       21.00T"}, {31, header}}));
}

// 10 - 10 leaves 0, and the closing 0 takes row 22, the last cell, without changing the total.
// With nothing to carry, the second column starts like a fresh one.
TEST(SheetEntry, ColumnThatRunsOutAtATotalOfExactlyZeroShowsTheHeaderAgain) {
    SheetRun run;
    open_sheet(run.keyboard);
    enter_times(run.keyboard, 10, "1");
    enter_times(run.keyboard, 10, "-1");
    enter(run.keyboard, {"0"});
    run.run();
    EXPECT_EQ(run.row(1), row_of({{5, header}, {18, header}}));
    EXPECT_EQ(run.row(2), row_of({{1, "        1.00"}, {15, "? "}}));
    EXPECT_EQ(run.keyboard.beeps(), 1);  // the zero figure
}

// Twenty figures end in row 21, so the s falls on the last cell. A subtotal does not clear the
// sum: the same 20.00 comes back as the next total.
TEST(SheetEntry, SubtotalAtRow22EndsTheColumnAndKeepsTheRunningTotal) {
    SheetRun run;
    open_sheet(run.keyboard);
    enter_times(run.keyboard, 20, "1");
    enter(run.keyboard, {"s", "T"});
    run.run();
    EXPECT_EQ(run.row(22), row_of({{1, "       20.00S"}}));
    EXPECT_EQ(run.row(1), row_of({{5, header}, {14, "       20.00T"}, {31, header}}));
    EXPECT_EQ(tones_of(run.keyboard, 800), 1);
    EXPECT_EQ(tones_of(run.keyboard, 1500), 1);
}

// The sixth column takes one figure fewer than the others, since row 22 is kept for the final
// total. Its 1500 Hz tone follows the five of the typed totals.
TEST(SheetEntry, SixthColumnEndsAfterRow21AndTheFinalTotalStandsAtRow22) {
    SheetRun run;
    open_sheet(run.keyboard);
    enter_times(run.keyboard, 5, "T");
    enter_times(run.keyboard, 20, "1");
    run.run();
    EXPECT_EQ(run.row(21), row_of({{66, "        1.00"}}));
    EXPECT_EQ(run.row(22), row_of({{final_total_field, "       20.00T"}}));
    EXPECT_EQ(run.row(23), row_of({{72, "S-P-R"}}));
    EXPECT_EQ(tones_of(run.keyboard, 1500), 6);
}

// The sum is -20, so row 22 stays blank and the sixth tone is missing, but the menu prompt still
// comes.
TEST(SheetEntry, NegativeFinalTotalIsNotShown) {
    SheetRun run;
    open_sheet(run.keyboard);
    enter_times(run.keyboard, 5, "T");
    enter_times(run.keyboard, 20, "-1");
    run.run();
    EXPECT_EQ(run.row(21), row_of({{66, "       -1.00"}}));
    EXPECT_EQ(run.row(22), blank_row);
    EXPECT_EQ(run.row(23), row_of({{72, "S-P-R"}}));
    EXPECT_EQ(tones_of(run.keyboard, 1500), 5);
}

struct EntryCase {
    std::string entry;
    std::string figure;  // what the cell shows
    // A refused entry beeps twice, once for the refusal and once for the zero figure; another zero
    // figure beeps once.
    int beeps;
    bool refused;  // "TOO BIG!", a pause, then the zero figure
};

// An amount has single precision: near 10 million its steps are 1, so 9999999.99 becomes 10000000
// and is refused, while 9999999 is exact. -99999999 rounds to -100000000, which outgrows the mask
// and gets a % in front.
TEST(SheetEntry, FiguresTooBigOrNotNumbersKeepTheirRowAndLeaveTheSheetGoing) {
    const EntryCase cases[] = {
        {"9999999.99", "        0.00", 2, true},  // 10000000 as an amount
        {"1E39", "        0.00", 2, true},        // beyond an amount's range
        {"1D400", "        0.00", 2, true},       // beyond a double's range
        {"1.5%", "        0.00", 1, false},       // a bad type mark: not a number
        {"abc", "        0.00", 1, false},
        {"", "        0.00", 1, false},
        {"0", "        0.00", 1, false},
        {"9999999", "9,999,999.00", 0, false},
        {"-99999999", "%-100,000,000.00", 0, false},  // negatives are never too big
    };
    for (const EntryCase& c : cases) {
        SCOPED_TRACE(c.entry);
        SheetRun run;
        open_sheet(run.keyboard);
        enter(run.keyboard, {c.entry, "T"});
        EXPECT_EQ(run.run().how, Ending::input_lost);
        // The typed text from column 4, the figure over it, then the next
        // column's first prompt.
        EXPECT_EQ(run.row(2), row_of({{4, c.entry}, {1, c.figure}, {15, "? "}}));
        // The total stands directly below the figure, which shows that even a refused entry used
        // just one row.
        EXPECT_EQ(run.row(3), row_of({{1, (c.refused ? "        0.00" : c.figure) + "T"}}));
        const std::vector<Sound> beeps = beeps_of(run);
        ASSERT_EQ(static_cast<int>(beeps.size()), c.beeps);
        if (c.refused) {
            EXPECT_NEAR(beeps[1].at - beeps[0].at, 0.3, 1e-9);
        }
    }
}

// The first T clears the sum, so the second column reaches -3.4E38 and then -6.8E38, past the
// single-precision limit of about 3.4E38 in size.
TEST(SheetEntry, RunningTotalBeyondTheRangeOfAnAmountEndsTheProgramAtTheCell) {
    SheetRun run;
    open_sheet(run.keyboard);
    enter(run.keyboard, {"1", "T", "-3.4E38", "-3.4E38", "5"});
    const ToolEnd exit = run.run();
    EXPECT_EQ(exit.how, Ending::normal);
    EXPECT_EQ(run.keyboard.keys_left(), 2u);  // "5" and its Enter are never read
    // Both figures are shown; adding the second raises the error.
    const std::string figure = "%-33999999.52E+31";
    EXPECT_EQ(run.row(2), row_of({{1, "        1.00"}, {14, figure}}));
    EXPECT_EQ(run.row(3), row_of({{1, "        1.00T"}, {14, figure}}));
    EXPECT_EQ(run.row(4), row_of({{1, "*** ERROR  6  LINE  980"}}));
    EXPECT_EQ(run.row(5), blank_row);
    EXPECT_EQ(tones_of(run.keyboard, 100), 1);
}

TEST(SheetEntry, LowerCaseZDropsTheSheetAndRestarts) {
    SheetRun run;
    open_sheet(run.keyboard);
    enter(run.keyboard, {"5", "z"});
    // The restart shows the instruction screen again, which takes a key of its own.
    open_sheet(run.keyboard);
    EXPECT_TRUE(run.run().restarted);
    EXPECT_EQ(run.run().how, Ending::input_lost);
    EXPECT_EQ(run.row(2), row_of({{1, " ?"}})) << "the next sheet holds nothing of the dropped one";
}

// The 11 characters fill columns 4 to 14 and the figure covers columns 1 to 12, so the last two,
// "01", remain behind "1.00".
TEST(SheetEntry, TypedTextLongerThanTheFieldLeavesItsTailOnTheScreen) {
    SheetRun run;
    open_sheet(run.keyboard);
    enter(run.keyboard, {"00000000001"});
    run.run();
    EXPECT_EQ(run.row(2), row_of({{1, "        1.0001"}}));
}

// The new question is answered on row 5, yet the 7.00 goes back to row 2 and the next prompt to
// row 3, so the message costs no cell.
TEST(SheetEntry, RefusedReplyIsAskedAgainBelowAndTheFigureTakesItsCell) {
    SheetRun run;
    open_sheet(run.keyboard);
    enter(run.keyboard, {"1,2", "7"});
    run.run();
    EXPECT_EQ(run.row(2), row_of({{1, "        7.00"}}));
    EXPECT_EQ(run.row(3), row_of({{2, "? "}}));
    EXPECT_EQ(run.row(4), row_of({{1, "Redo from start"}}));
    EXPECT_EQ(run.row(5), row_of({{1, "? 7"}}));
}

}  // namespace
}  // namespace abacora::testing
