#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/column_adder/sheet_run.h"

namespace abacora::testing {
namespace {

// What the printer receives for screen rows 1 to n: a carriage return and a
// line end, each row as 80 characters and its automatic line end, then the
// form feed and a line end.
std::string printout_of(const std::vector<std::string>& rows) {
    std::string bytes = "\r\n\r\n";
    for (const std::string& row : rows) bytes += row + "\r\n";
    return bytes + "\f\r\n";
}

std::vector<std::string> rows_of(const SheetRun& run, int last) {
    std::vector<std::string> rows;
    for (int r = 1; r <= last; ++r) rows.push_back(run.row(r));
    return rows;
}

// A sheet made complete at once: a total at the first cell of each column.
void complete_sheet_of_totals(HeadlessPlatform& keyboard) {
    open_sheet(keyboard);
    enter_times(keyboard, 6, "T");
}

const std::string fault_message = "########## ACTIVATE THE PRINTER #########";
const std::string fault_row = row_of({{1, fault_message}});
const std::string pause_row = row_of({{27, "PRESS A KEY TO CONTINUE."}});
const std::string prompt_row = row_of({{72, "S-P-R"}});

TEST(ScreenPrintout, PAsTheFirstEntryPrintsTheHeaderRowOnly) {
    SheetRun run;
    open_sheet(run.keyboard);
    enter(run.keyboard, {"p"});
    run.run();
    EXPECT_EQ(run.row(2), row_of({{1, "        0.00T"}}));
    EXPECT_EQ(run.row(23), prompt_row);
    EXPECT_EQ(run.paper.bytes(), printout_of({row_of({{5, header}})}));
    EXPECT_EQ(tones_of(run.keyboard, 1500), 1);
}

TEST(ScreenPrintout, FiguresOnRows2To5PrintRows1To5AndNotTheTotalBelow) {
    SheetRun run;
    open_sheet(run.keyboard);
    enter(run.keyboard, {"1", "2", "3", "00000000004", "P"});
    run.run();
    EXPECT_EQ(run.row(5), row_of({{1, "        4.0004"}}));  // the typed tail is copied too
    EXPECT_EQ(run.row(6), row_of({{1, "       10.00T"}}));
    EXPECT_EQ(run.paper.bytes(), printout_of(rows_of(run, 5)));
}

TEST(ScreenPrintout, DeepestMarkOf22PrintsRow23WithTheMenuPrompt) {
    SheetRun run;
    open_sheet(run.keyboard);
    enter_times(run.keyboard, 21, "1");
    enter_times(run.keyboard, 5, "T");
    run.keyboard.type("P");
    run.run();
    const std::vector<std::string> rows = rows_of(run, 23);
    EXPECT_EQ(rows[21], row_of({{1, "        1.00"}}));
    EXPECT_EQ(rows[22], prompt_row);
    EXPECT_EQ(run.paper.bytes(), printout_of(rows));
}

TEST(SheetMenu, IgnoresOtherKeysAndEveryPPrintsTheWholeSheetAgain) {
    SheetRun run;
    complete_sheet_of_totals(run.keyboard);
    run.keyboard.press(keys::up);
    run.keyboard.type("x");
    run.keyboard.press(keys::f1);
    run.keyboard.type("P");
    run.keyboard.press(keys::enter);
    run.keyboard.type("p");
    run.run();
    const std::string once = printout_of({run.row(1)});
    EXPECT_EQ(run.paper.bytes(), once + once);
    EXPECT_EQ(run.row(23), prompt_row);
    EXPECT_EQ(run.row(24), blank_row);  // the prompt is drawn again at its place
}

TEST(SheetMenu, SRestartsTheProgram) {
    SheetRun run;
    complete_sheet_of_totals(run.keyboard);
    run.keyboard.type("s");
    EXPECT_TRUE(run.run().restarted);
    EXPECT_EQ(run.run().how, Ending::input_lost);
    EXPECT_EQ(run.row(10), row_of({{30, "7 COLUMN ADDER"}})) << "the tool starts again";
    EXPECT_EQ(run.row(23), blank_row);
}

TEST(SheetMenu, RStartsANewEmptySheetAfterTheInstructions) {
    SheetRun run;
    open_sheet(run.keyboard);
    enter(run.keyboard, {"5", "T"});
    enter_times(run.keyboard, 5, "T");
    run.keyboard.type("r");
    run.run();
    EXPECT_EQ(run.row(10), row_of({{30, "7 COLUMN ADDER"}}));
    EXPECT_EQ(run.row(1), blank_row);

    SheetRun again;
    open_sheet(again.keyboard);
    enter(again.keyboard, {"5", "T"});
    enter_times(again.keyboard, 5, "T");
    again.keyboard.type("R");
    again.keyboard.type("k");
    enter(again.keyboard, {"P"});
    again.run();
    EXPECT_EQ(again.row(1), row_of({{5, header}}));
    EXPECT_EQ(again.row(2), row_of({{1, "        0.00T"}}));
    EXPECT_EQ(again.row(10), blank_row);
    EXPECT_EQ(again.paper.bytes(), printout_of({row_of({{5, header}})}));
}

// The header row, 4 bytes in, then 86 and 14 characters into row 2.
constexpr std::size_t cell_fault_at = 100;

TEST(PrinterFault, InACellPrintoutGoesToTheSheetMenuWithItsPromptAndASecondFaultLikewise) {
    SheetRun run;
    run.paper.fail_after(cell_fault_at, err::device_fault);
    open_sheet(run.keyboard);
    enter(run.keyboard, {"1", "2", "P"});
    run.keyboard.type("k");
    run.run();
    EXPECT_EQ(run.row(4), row_of({{1, "        3.00T"}}));
    EXPECT_EQ(run.row(5), blank_row);
    EXPECT_EQ(run.row(6), fault_row);
    EXPECT_EQ(run.row(7), pause_row);
    EXPECT_EQ(run.row(23), prompt_row);
    EXPECT_EQ(run.paper.bytes().size(), cell_fault_at);
    EXPECT_EQ(run.keyboard.beeps(), 1);

    // "P" at the menu meets the same fault: the report follows the prompt and
    // scrolls the screen; the keys are polled again without a new prompt.
    SheetRun twice;
    twice.paper.fail_after(cell_fault_at, err::device_fault);
    open_sheet(twice.keyboard);
    enter(twice.keyboard, {"1", "2", "P"});
    twice.keyboard.type("kPk");
    EXPECT_EQ(twice.run().how, Ending::input_lost);
    EXPECT_EQ(twice.row(4), fault_row);
    EXPECT_EQ(twice.row(21), prompt_row);
    EXPECT_EQ(twice.row(23), fault_row);
    EXPECT_EQ(twice.row(24), pause_row);
    EXPECT_EQ(twice.row(25), blank_row);
    EXPECT_EQ(twice.paper.bytes().size(), cell_fault_at);
    EXPECT_EQ(twice.keyboard.beeps(), 2);
}

TEST(PrinterFault, AfterACellPrintoutFaultPInTheMenuPrintsTheWholeSheet) {
    SheetRun run;
    run.paper.fail_once_after(cell_fault_at, err::device_fault);
    open_sheet(run.keyboard);
    enter(run.keyboard, {"1", "2", "P"});
    run.keyboard.type("kP");
    run.run();
    const std::string full = printout_of({run.row(1), run.row(2), run.row(3)});
    EXPECT_EQ(run.row(3), row_of({{1, "        2.00"}}));
    EXPECT_EQ(run.paper.bytes(), full.substr(0, cell_fault_at) + full);
    EXPECT_EQ(run.row(23), prompt_row);
}

TEST(PrinterFault, InAMenuPrintoutGoesBackToTheKeysAndARetryDrawsThePromptAgain) {
    constexpr std::size_t menu_fault_at = 10;
    const std::string header_row =
        row_of({{5, header}, {18, header}, {31, header}, {44, header}, {57, header}, {70, header}});
    SheetRun run;
    run.paper.fail_once_after(menu_fault_at, err::device_fault);
    complete_sheet_of_totals(run.keyboard);
    run.keyboard.type("Pk");
    run.run();
    // The report after the prompt on row 23 scrolled the sheet up two rows.
    EXPECT_EQ(run.row(21), prompt_row);
    EXPECT_EQ(run.row(23), fault_row);
    EXPECT_EQ(run.row(24), pause_row);
    EXPECT_EQ(run.paper.bytes(), printout_of({header_row}).substr(0, menu_fault_at));

    SheetRun retry;
    retry.paper.fail_once_after(menu_fault_at, err::device_fault);
    complete_sheet_of_totals(retry.keyboard);
    retry.keyboard.type("PkP");
    retry.run();
    // The retry copies the screen as it now stands: row 1 has scrolled away
    // and the blank row below the totals is row 1.
    EXPECT_EQ(retry.paper.bytes(),
              printout_of({header_row}).substr(0, menu_fault_at) + printout_of({blank_row}));
    EXPECT_EQ(retry.row(23), row_of({{1, fault_message}, {72, "S-P-R"}}));
}

TEST(PrinterFault, OutOfPaperEndsTheProgramInThePrintoutSection) {
    SheetRun run;
    run.paper.fail_after(0, err::out_of_paper);
    open_sheet(run.keyboard);
    enter(run.keyboard, {"P"});
    EXPECT_EQ(run.run().how, Ending::normal);
    EXPECT_EQ(run.row(3), row_of({{1, "*** ERROR  27"}, {29, "LINE  1440"}}));
    EXPECT_TRUE(run.paper.bytes().empty());
}

}  // namespace
}  // namespace abacora::testing
