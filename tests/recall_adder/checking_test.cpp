/*
 * Types a tape into the recall adder, opens the check with "1" at the menu and compares the screen
 * that results. Slot 1 holds the starting total, so the first typed line is in slot 2. The check
 * goes through the slots in order, showing each figure and waiting for an answer, while subtotals
 * are worked out and shown without a question. Corrections stay on the tape, so a later check or
 * total starts from them. The scripts must therefore supply one answer for each slot that asks, or
 * the run stops at the open question.
 */
#include <gtest/gtest.h>

#include "tests/recall_adder/adder_run.h"

namespace abacora::testing {
namespace {

// 100, 200, a subtotal, 50 and the total: slots 2 to 6, the "T" in slot 6.
const std::vector<std::string> tape_with_subtotal{"100", "200", "S", "50", "T"};

const std::string check_title = row_of({{24, "+++ CHECKING PROCEDURE +++"}});
const std::string check_instructions =
    "Press ENTER to retain entry shown, or Enter correction, or Z tp Terminate Check ";
const std::string current_total_row = row_of({{30, "Current Total"}});
const std::string rule_row = row_of({{30, "----------"}});

// Figures are passed with their leading blanks, because the field's text starts at column 30
// whatever the figure's size.
std::string figure_row(std::string_view figure) { return row_of({{30, std::string(figure)}}); }

// Four answers complete the check of this tape, for slots 2, 3, 5 and 6; the subtotal in slot 4
// takes none.
void check_with_answers(AdderRun& run, const std::vector<std::string>& answers) {
    type_lines(run, tape_with_subtotal);
    type_lines(run, {"1"});
    type_lines(run, answers);
}

// The "T" has a slot of its own that holds 0, so 0.00 is shown and asked about before the final
// total. The total is 100 + 200 + 50 = 350, with the subtotal not added in again.
TEST(CheckingProcedure, ShowsEachFigureAndRecomputesTheSubtotalWithoutAsking) {
    AdderRun run;
    check_with_answers(run, {"", "", "", ""});
    run_until_keys_run_out(run);
    expect_rows(run, 1,
                {check_title, check_instructions, current_total_row, figure_row("      350.00"),
                 rule_row, figure_row("      100.00"), figure_row("      200.00"),
                 figure_row("      300.00 = SUBTOTAL"), figure_row("       50.00"),
                 figure_row("        0.00"), row_of({{29, "Final Total"}}),
                 figure_row("      350.00"), dashes_row, menu_prompt + " "});
    for (int r = 15; r <= 25; ++r) EXPECT_EQ(run.row(r), blank_row) << "row " << r;
    EXPECT_EQ(run.keyboard.beeps(), 1);
    EXPECT_EQ(testing::tones_of(run, 1500), 2);
}

// The question stands on the row that the next figure will take: in a finished check, row 8 holds
// the subtotal.
TEST(CheckingProcedure, QuestionWaitsOnTheRowBelowTheFigure) {
    AdderRun run;
    check_with_answers(run, {""});
    run_until_keys_run_out(run);
    expect_rows(run, 7, {figure_row("      200.00"), row_of({{1, "? "}})});
    EXPECT_EQ(run.screen().row(), 8);
    EXPECT_EQ(run.screen().column(), 3);
}

// The subtotal becomes 100 + 250 = 350 and the total 350 + 50 = 400. The corrected figure stays on
// row 7, so no extra row appears.
TEST(CheckingProcedure, CorrectionIsWrittenOverTheOldFigureAndCarriedIntoTheSubtotal) {
    AdderRun run;
    check_with_answers(run, {"", "250", "", ""});
    run_until_keys_run_out(run);
    expect_rows(
        run, 6,
        {figure_row("      100.00"), figure_row("      250.00"),
         figure_row("      350.00 = SUBTOTAL"), figure_row("       50.00"),
         figure_row("        0.00"), row_of({{29, "Final Total"}}), figure_row("      400.00")});
}

// After "Z" at the first figure, the 250 and the 50 are no longer shown but are still summed: the
// subtotal row still appears with 350, and the total is 400. The two beeps are one for each check.
TEST(CheckingProcedure, SecondCheckStartsFromTheCorrectedTapeAndZStopsTheQuestions) {
    AdderRun run;
    check_with_answers(run, {"", "250", "", ""});
    type_lines(run, {"1", "Z"});
    run_until_keys_run_out(run);
    expect_rows(
        run, 1,
        {check_title, check_instructions, current_total_row, figure_row("      400.00"), rule_row,
         figure_row("      100.00"), figure_row("      350.00 = SUBTOTAL"),
         row_of({{29, "Final Total"}}), figure_row("      400.00"), dashes_row, menu_prompt + " "});
    for (int r = 12; r <= 25; ++r) EXPECT_EQ(run.row(r), blank_row) << "row " << r;
    EXPECT_EQ(run.keyboard.beeps(), 2);
}

TEST(CheckingProcedure, AnswersThatKeepOrReplaceTheFigure) {
    struct Case {
        std::vector<std::string> answers;  // for slots 2, 3, 5 and the "T" in 6
        std::string final_total;
    };
    // A figure typed for the "T" slot is added, so 350 + 500 gives 850. "5S" turns slot 2 into a
    // subtotal, which leaves 200 + 50. In the last case the sum is 100000350, but single precision
    // values of that size lie 8 apart and the nearest is 100000352; the percent sign marks a
    // figure too wide for its field.
    const Case cases[] = {
        {{"", "", "", "500"}, "      850.00"},        // the "T" slot takes a figure too
        {{"", "0", "-5", "word"}, "      350.00"},    // nothing above 0 replaces a figure
        {{"1.5%", "1E999", "", ""}, "      350.00"},  // nor a line that cannot be converted
        {{"5S", "", "", ""}, "      250.00"},         // a subtotal slot now, and not summed
        // No size limit on a correction; the single total holds 100000352.
        {{"", "", "", "1E8"}, "%100,000,352.00"},
    };
    for (const Case& c : cases) {
        AdderRun run;
        check_with_answers(run, c.answers);
        run_until_keys_run_out(run);
        EXPECT_EQ(run.row(11), row_of({{29, "Final Total"}})) << c.answers[0];
        EXPECT_EQ(run.row(12), figure_row(c.final_total)) << c.answers[3];
    }
}

// Slot 2 is now a subtotal with nothing before it, so it shows 0.00 without a question, and the
// check waits at the 200 in slot 3.
TEST(CheckingProcedure, CorrectionEndingInSIsASubtotalSlotInTheNextCheck) {
    AdderRun run;
    check_with_answers(run, {"5S", "", "", ""});
    type_lines(run, {"1"});
    run_until_keys_run_out(run);
    expect_rows(run, 4,
                {figure_row("      250.00"), rule_row, figure_row("        0.00 = SUBTOTAL"),
                 figure_row("      200.00"), row_of({{1, "? "}})});
}

// The "T" sits in slot 2 with the value 0, so a single empty answer finishes the check.
TEST(CheckingProcedure, TotalAsTheFirstLineChecksOnlyItsOwnSlot) {
    AdderRun run;
    type_lines(run, {"T", "1", ""});
    run_until_keys_run_out(run);
    expect_rows(run, 6,
                {figure_row("        0.00"), row_of({{29, "Final Total"}}),
                 figure_row("        0.00"), dashes_row, menu_prompt + " "});
}

// The subtotal passes without a question, so the run stops with the "T" slot's 0.00 shown and its
// question open.
TEST(CheckingProcedure, SubtotalAsTheFirstLineHoldsZero) {
    AdderRun run;
    type_lines(run, {"S", "T", "1"});
    run_until_keys_run_out(run);
    expect_rows(run, 6, {figure_row("        0.00 = SUBTOTAL"), figure_row("        0.00")});
}

TEST(CheckingProcedure, FullTapeCheckEndsAtTheLastSlot) {
    AdderRun run;
    // The 999 lines fill slots 2 to 1000. No "T" is typed: the full tape ends the entry by itself,
    // and the "1" that follows is already the menu's choice.
    type_lines(run, std::vector<std::string>(999, "1"));
    type_lines(run, {"1"});
    type_lines(run, std::vector<std::string>(999, ""));
    run_until_keys_run_out(run);
    // After 999 answers the menu is back: no question for a slot past 1000.
    expect_rows(
        run, 20,
        {figure_row("        1.00"), row_of({{29, "Final Total"}}), figure_row("      999.00"),
         row_of({{3, "************* LIMIT OF 1000 ENTRIED REACHED! *************"}}), dashes_row,
         menu_prompt + " "});
    EXPECT_EQ(run.keyboard.beeps(), 1);
}

}  // namespace
}  // namespace abacora::testing
