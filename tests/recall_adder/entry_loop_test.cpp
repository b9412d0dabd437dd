/*
 * Drives the adder with typed lines and compares the screen it leaves, row by row, with expected
 * 80-column rows. The whole key script is queued first; the tool then consumes it until it asks
 * for a key that is not there or ends by itself, and only then are rows, cursor and sounds read.
 * The title and headings fill rows 1 to 4, so on a fresh tape the first figure lands on row 5. The
 * check and the final total are reached through the same script, by the lines that follow T or R.
 */
#include <gtest/gtest.h>

#include "tests/recall_adder/adder_run.h"

namespace abacora::testing {
namespace {

// The double 18.2 makes this a floating-point division, about 0.0549 seconds.
constexpr double one_tick = 1 / 18.2;

const std::string heading_row_4 = row_of({{25, "Starting Total= 0 "}, {60, "TOTAL"}});

TEST(RecallAdderEntry, HeadingThenEachFigureWithTheRunningTotal) {
    AdderRun run;
    type_lines(run, {"100", "200"});
    run_until_keys_run_out(run);
    expect_rows(run, 1,
                {row_of({{27, "TALLYMAC ADDER."}}), blank_row,
                 row_of({{1,
                          "Enter T for a Total or S for a Sub-total or R for revision to "
                          "check/alter data."}}),
                 heading_row_4, row_of({{30, "      100.00"}, {54, "      100.00"}}),
                 row_of({{30, "      200.00"}, {54, "      300.00"}}), row_of({{20, "? "}})});
    for (int r = 8; r <= 25; ++r) EXPECT_EQ(run.row(r), blank_row) << "row " << r;
    EXPECT_EQ(run.screen().row(), 7);
    EXPECT_EQ(run.screen().column(), 22);
    // The figure's field starts at column 30 with six blanks, so column 36 is its first digit, the
    // 1 of 100.00.
    EXPECT_EQ(run.screen().cell(5, 36).attribute, 0x0A);
    EXPECT_TRUE(run.keyboard.sounds().empty());
}

// Figures normally fill 12 columns; 99,999,999.00 needs 13 and is shown whole behind a %. Singles
// of that size are 8 apart, which is why the total differs from its only figure. The low end takes
// -100000000, while plain 100000000 gets the too-big warning tested further down.
TEST(RecallAdderEntry, FiguresAtTheLimitsOfTheTape) {
    struct Case {
        std::string line;
        std::string figure;
        std::string total;
    };
    const Case cases[] = {
        // The total is a single: 99999999 is held there as 100000000.
        {"99999999", "%99,999,999.00", "%100,000,000.00"},
        {"-100000000", "%-100,000,000.00", "%-100,000,000.00"},
        {"12abc", "       12.00", "       12.00"},
        {"0.5", "        0.50", "        0.50"},
    };
    for (const Case& c : cases) {
        AdderRun run;
        type_lines(run, {c.line});
        run_until_keys_run_out(run);
        EXPECT_EQ(run.row(5), row_of({{30, c.figure}, {54, c.total}})) << c.line;
        EXPECT_EQ(run.row(6), row_of({{20, "? "}})) << c.line;
        EXPECT_EQ(run.keyboard.beeps(), 0) << c.line;
    }
}

// The subtotal uses rows 7 to 10, so the next question is on row 11. The running total is still
// 300.00 afterwards: the printed subtotal is not added again.
TEST(RecallAdderEntry, SubtotalTakesFourRowsWithItsTone) {
    for (const std::string letter : {"S", "s"}) {
        AdderRun run;
        type_lines(run, {"100", "200", letter});
        run_until_keys_run_out(run);
        expect_rows(
            run, 7,
            {row_of({{31, "Sub Total"}}), row_of({{30, "      300.00"}}),
             row_of({{30, "----------"}}), row_of({{54, "      300.00"}}), row_of({{20, "? "}})});
        // The index below needs a sound to exist, so this must be an ASSERT, which leaves the test
        // at once.
        ASSERT_EQ(run.keyboard.sounds().size(), 1u) << letter;
        const Sound& tone = run.keyboard.sounds()[0];
        EXPECT_EQ(tone.kind, Sound::tone);
        EXPECT_EQ(tone.hertz, 800);
        EXPECT_DOUBLE_EQ(tone.seconds, one_tick);
    }
}

// 1E8 is 100000000 written with an exponent; 1E999 is beyond even a double, yet gets the same
// warning.
TEST(RecallAdderEntry, TooBigWarningWaitsForAKeyAndAsksTheSameRowAgain) {
    for (const std::string line : {"100000000", "1E8", "1E999"}) {
        AdderRun waiting;
        type_lines(waiting, {line});
        run_until_keys_run_out(waiting);
        // The 20 characters of the warning cover the question mark at column 20, while the typed
        // line stays where it was echoed, from column 22.
        EXPECT_EQ(waiting.row(5), row_of({{1, "TOO BIG! PRESS A KEY"}, {22, line}})) << line;
        EXPECT_EQ(waiting.row(6), blank_row) << line;
        EXPECT_EQ(waiting.keyboard.beeps(), 1) << line;

        AdderRun run;
        type_lines(run, {line});
        run.keyboard.press(keys::f1);  // any key ends the warning, an extended one too
        type_lines(run, {"5"});
        run_until_keys_run_out(run);
        EXPECT_EQ(run.row(5), row_of({{30, "        5.00"}, {54, "        5.00"}})) << line;
        EXPECT_EQ(run.row(6), row_of({{20, "? "}})) << line;
        EXPECT_EQ(run.keyboard.beeps(), 1) << line;
    }
}

// Unlike 12abc, which is read as 12, a line ending in % counts as zero as a whole, and S% is not
// taken for the letter S.
TEST(RecallAdderEntry, ZeroLinesBeepAndTakeNoSlot) {
    for (const std::string line : {"0", "", "ABC", "1.5%", "S%"}) {
        AdderRun run;
        // The check shows what the slots hold: the 7 in slot 2, the "T" after it.
        type_lines(run, {line, "7", "T", "1", ""});
        run_until_keys_run_out(run);
        // The script runs out at the check's second question, before the beep that ends a check,
        // so the one counted is the refused line's.
        EXPECT_EQ(run.keyboard.beeps(), 1) << line;
        // Had the refused line taken a slot, the check would open with its 0.00 here; the 0.00 on
        // row 7 belongs to the T.
        EXPECT_EQ(run.row(4), row_of({{30, "        7.00"}})) << line;
        EXPECT_EQ(run.row(6), row_of({{30, "        7.00"}})) << line;
        EXPECT_EQ(run.row(7), row_of({{30, "        0.00"}})) << line;
        EXPECT_EQ(run.row(8), row_of({{1, "? "}})) << line;
    }
}

TEST(RecallAdderEntry, LinesEndingInAMarkAreKeptButNotAdded) {
    AdderRun run;
    type_lines(run, {"100", "5S", "5s"});
    run_until_keys_run_out(run);
    expect_rows(
        run, 5,
        {row_of({{30, "      100.00"}, {54, "      100.00"}}), row_of({{54, "      100.00"}}),
         row_of({{54, "      100.00"}}), row_of({{20, "? "}})});
    EXPECT_EQ(run.keyboard.beeps(), 0);

    // In the check "5S" is a subtotal slot, recomputed without a question;
    // "5s" is a figure like any other and now counts.
    AdderRun check;
    // Three empty answers serve four slots: they go to the 100, the 5s and the closing T, which
    // shows as 0.00. The final total is 100 + 5 = 105.00.
    type_lines(check, {"100", "5S", "5s", "T", "1", "", "", ""});
    run_until_keys_run_out(check);
    expect_rows(check, 6,
                {row_of({{30, "      100.00"}}), row_of({{30, "      100.00 = SUBTOTAL"}}),
                 row_of({{30, "        5.00"}}), row_of({{30, "        0.00"}}),
                 row_of({{29, "Final Total"}}), row_of({{30, "      105.00"}})});
}

// The three empty answers keep 100 and 200 and pass the R's own slot; 50 is then an ordinary
// figure, 300 + 50 = 350.00.
TEST(RecallAdderEntry, RevisionFromTheEntryLoopRedrawsAndAsksTheSameSlot) {
    AdderRun run;
    type_lines(run, {"100", "200", "R", "", "", "", "50", "T"});
    run_until_keys_run_out(run);
    expect_rows(
        run, 1,
        {row_of({{31, "Current"}}), row_of({{29, "Total= 300 "}}),
         row_of({{30, "       50.00"}, {54, "      350.00"}}), row_of({{29, "Final Total"}}),
         row_of({{30, "      350.00"}}), dashes_row, menu_prompt + " "});
    // The "R" itself is refused with a beep; the check ends with another.
    EXPECT_EQ(run.keyboard.beeps(), 2);
}

// The script stops after the last check answer, so the redrawn screen is seen before a new figure
// lands on it.
TEST(RecallAdderEntry, RevisionScreenAfterTheCheck) {
    AdderRun run;
    type_lines(run, {"100", "200", "R", "", "", ""});
    run_until_keys_run_out(run);
    expect_rows(run, 1,
                {row_of({{31, "Current"}}), row_of({{29, "Total= 300 "}}), row_of({{20, "? "}})});
    for (int r = 4; r <= 25; ++r) EXPECT_EQ(run.row(r), blank_row) << "row " << r;
}

// The tape scrolls, leaving the 999th figure on row 20 and the menu on row 25. Whole numbers this
// small add up exactly in a single.
TEST(RecallAdderEntry, FullTapeEndsWithTheLimitLineWithoutATotalTyped) {
    AdderRun run;
    type_lines(run, std::vector<std::string>(999, "1"));
    run_until_keys_run_out(run);
    expect_rows(run, 20,
                {row_of({{30, "        1.00"}, {54, "      999.00"}}),
                 row_of({{29, "Final Total"}}), row_of({{30, "      999.00"}}),
                 row_of({{3, "************* LIMIT OF 1000 ENTRIED REACHED! *************"}}),
                 dashes_row, menu_prompt + " "});
    EXPECT_EQ(testing::tones_of(run, 1500), 1);
}

// Two figures of 3E38 make 6E38, above the roughly 3.4E38 a single can hold; BASIC numbers an
// overflow as error 6.
TEST(RecallAdderEntry, SlipInACorrectionOverflowingTheTotalEndsInTheAddingSection) {
    AdderRun run;
    type_lines(run, {"100", "T", "1", "3E38", "3E38"});
    const ToolEnd exit = run.run();
    EXPECT_EQ(exit.how, Ending::normal);
    bool reported = false;
    // Searching all 25 rows keeps the test independent of where the cursor stood when the error
    // came.
    for (int r = 1; r <= 25; ++r)
        reported = reported || run.trimmed(r) == "*** ERROR  6  LINE  630";
    EXPECT_TRUE(reported);
}

}  // namespace
}  // namespace abacora::testing
