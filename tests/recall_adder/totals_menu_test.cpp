/*
 * Follows a tape from T to the final total and on through the answers to the menu below it. A
 * script that stops at the menu shows the total's layout and tones; a longer one shows where an
 * answer leads: into the check, to a fresh tape, or out of the tool by a restart. After a restart
 * the unread keys stay queued, so a second run on the same object carries on with them.
 */
#include <gtest/gtest.h>

#include "tests/recall_adder/adder_run.h"

namespace abacora::testing {
namespace {

const std::string adder_title_row = row_of({{27, "TALLYMAC ADDER."}});

TEST(FinalTotal, ShownUnderTheTapeWithItsToneAndMenu) {
    AdderRun run;
    type_lines(run, {"100", "200", "S", "50", "T"});
    run_until_keys_run_out(run);
    expect_rows(
        run, 10,
        {row_of({{54, "      300.00"}}), row_of({{30, "       50.00"}, {54, "      350.00"}}),
         row_of({{29, "Final Total"}}), row_of({{30, "      350.00"}}), dashes_row,
         menu_prompt + " "});
    EXPECT_EQ(run.screen().row(), 15);
    // The prompt fills 79 columns of row 15, leaving the cursor on the last one.
    EXPECT_EQ(run.screen().column(), 80);
    // The 800 tone comes from the S, the 1500 one from the final total.
    EXPECT_EQ(tones_of(run, 800), 1);
    EXPECT_EQ(tones_of(run, 1500), 1);
    EXPECT_EQ(run.keyboard.beeps(), 0);
}

TEST(FinalTotal, TotalAsTheFirstLineIsZero) {
    AdderRun run;
    type_lines(run, {"T"});
    run_until_keys_run_out(run);
    expect_rows(run, 5,
                {row_of({{29, "Final Total"}}), row_of({{30, "        0.00"}}), dashes_row,
                 menu_prompt + " "});
}

// 1.0 opens the check just as 1 does, so the answer's text need not match.
TEST(FinalTotal, ChoiceIsComparedAsANumber) {
    AdderRun run;
    type_lines(run, {"100", "T", "1.0"});
    run_until_keys_run_out(run);
    EXPECT_EQ(run.row(1), row_of({{24, "+++ CHECKING PROCEDURE +++"}}));
}

// 2.5 restarts too, so it is rounded neither to 2 nor to 3.
TEST(FinalTotal, ThreeStartsTheAdderOverAndEveryOtherAnswerRestarts) {
    struct Case {
        std::string answer;
        bool restarts;
    };
    const Case cases[] = {{"3", false},  {"4", true},  {"0", true},
                          {"2.5", true}, {"-1", true}, {"", true}};
    for (const Case& c : cases) {
        AdderRun waiting;
        type_lines(waiting, {"100", "T", c.answer});
        if (c.restarts) {
            EXPECT_TRUE(waiting.run().restarted) << c.answer;
        } else {
            run_until_keys_run_out(waiting);
            EXPECT_EQ(waiting.row(1), adder_title_row) << c.answer;
            EXPECT_EQ(waiting.row(5), row_of({{20, "? "}})) << c.answer;
            EXPECT_EQ(waiting.row(6), blank_row) << c.answer;
        }

        // Whichever way, the next tape starts empty.
        AdderRun again;
        type_lines(again, {"100", "T", c.answer, "7"});
        if (c.restarts) {
            EXPECT_TRUE(again.run().restarted) << c.answer;
        }
        // After a restart this is the second run, and it finds only the 7 left; for answer 3 it is
        // the first and plays the whole script. Both must show 7.00 as the total, not 107.00.
        run_until_keys_run_out(again);
        EXPECT_EQ(again.row(1), adder_title_row) << c.answer;
        EXPECT_EQ(again.row(4), row_of({{25, "Starting Total= 0 "}, {60, "TOTAL"}})) << c.answer;
        EXPECT_EQ(again.row(5), row_of({{30, "        7.00"}, {54, "        7.00"}})) << c.answer;
    }
}

}  // namespace
}  // namespace abacora::testing
