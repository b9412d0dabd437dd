/*
 * Prints the recall adder's tape with "2" at the menu and compares the bytes that reach the paper,
 * together with the screen left behind. The expected listing is built from the same pieces in each
 * test: a heading, rows of five cells and a foot with the total. The tape runs down the columns,
 * starting with the starting total in slot 1. The last tests make the paper fail part way, and
 * check what was printed by then, the notice, and that the menu can print again.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/recall_adder/adder_run.h"

namespace abacora::testing {
namespace {

const std::string listing_head =
    "\r\n\r\n" + std::string(19, ' ') + "LISTING IN VERTICAL COLUMS.\r\n";

// A field of the listing: the figure right-aligned in 14 columns.
std::string field(std::string_view figure) {
    // The figure must fit in 14 characters, since a longer one would wrap the unsigned
    // subtraction. Tests with a wider figure write its text out themselves.
    return std::string(14 - figure.size(), ' ') + std::string(figure);
}

// The two backspaces take the print position back over the mark, so the next field starts where it
// would without one and the columns stay aligned.
const std::string starting_total_cell = field("0.00") + "=T\b\b";

// The total is passed with its own blanks: a trailing one, and a leading one that a minus sign
// replaces, as in " 45 " and "-20 ".
std::string listing_foot(std::string_view total) {
    return "\r\n" + std::string(27, ' ') + "Final Total=" + std::string(total) + "\r\n\x1b\x0c\r\n";
}

// Lines 1 to n typed in slots 2 to n + 1, then "T": slot s holds s - 1.
std::vector<std::string> counting_lines(int n) {
    // With n = 0 the script is the "T" alone.
    std::vector<std::string> lines;
    for (int i = 1; i <= n; ++i) lines.push_back(std::to_string(i));
    lines.push_back("T");
    return lines;
}

std::string counting_cell(int slot, int n) {
    if (slot == 1) return starting_total_cell;
    // Slots past the last typed figure print as 0.00, whether they hold the "T" or nothing. With
    // 12 lines, slot 13 holds 12, slot 14 is the "T" and slot 15 is empty.
    const int value = slot <= n + 1 ? slot - 1 : 0;
    return field(std::to_string(value) + ".00");
}

TEST(ColumnPrintout, TapeReadsDownTheFiveColumns) {
    struct Case {
        int lines;
        std::vector<std::vector<int>> slots;  // the slot of each cell, row by row
        std::string printed_total;
        std::string shown_total;
    };
    // With 12 lines, slots 1 to 13 need three rows of five, so neighbours in a row are three slots
    // apart: 1, 4, 7, 10, 13. With 9 lines, ten slots fill two rows exactly and the "T" in slot 11
    // is not printed at all.
    const Case cases[] = {
        {0, {{1, 2, 3, 4, 5}}, " 0 ", "        0.00"},
        {9, {{1, 3, 5, 7, 9}, {2, 4, 6, 8, 10}}, " 45 ", "       45.00"},
        {12, {{1, 4, 7, 10, 13}, {2, 5, 8, 11, 14}, {3, 6, 9, 12, 15}}, " 78 ", "       78.00"},
    };
    for (const Case& c : cases) {
        AdderRun run;
        type_lines(run, counting_lines(c.lines));
        type_lines(run, {"2"});
        run_until_keys_run_out(run);
        std::string expected = listing_head;
        for (const auto& row : c.slots) {
            for (int slot : row) expected += counting_cell(slot, c.lines);
            expected += "\r\n";
        }
        expected += listing_foot(c.printed_total);
        EXPECT_EQ(run.paper.bytes(), expected) << c.lines << " lines";
        // Nothing shows while printing: the menu comes back on a cleared screen.
        expect_rows(run, 1,
                    {row_of({{29, "Final Total"}}), row_of({{30, c.shown_total}}), dashes_row,
                     menu_prompt + " "});
    }
}

// The subtotal prints its own figure, -20.00, with a mark that is backspaced over like the
// starting total's. It does not count again in the total of -20.
TEST(ColumnPrintout, SubtotalSlotCarriesItsMark) {
    AdderRun run;
    type_lines(run, {"-20", "S", "T", "2"});
    run_until_keys_run_out(run);
    EXPECT_EQ(run.paper.bytes(), listing_head + starting_total_cell + field("-20.00") +
                                     field("-20.00") + "ST\b\b" + field("0.00") + field("0.00") +
                                     "\r\n" + listing_foot("-20 "));
}

TEST(ColumnPrintout, FigureTooWideForTheFieldGetsThePercentForm) {
    AdderRun run;
    // The large figure goes in as a correction during a check, where no size limit applies; the
    // empty answer after it is for the "T" slot. It prints 17 characters wide with its percent
    // sign, and the cells after it are not narrowed to make up for that.
    type_lines(run, {"5", "T", "1", "1000000000", "", "2"});
    run_until_keys_run_out(run);
    EXPECT_EQ(run.paper.bytes(), listing_head + starting_total_cell + "%1,000,000,000.00" +
                                     field("0.00") + field("0.00") + field("0.00") + "\r\n" +
                                     listing_foot(" 1E+09 "));
}

TEST(ColumnPrintout, PrintingTwiceGivesTheSameListing) {
    AdderRun once;
    type_lines(once, {"100", "200", "S", "T", "2"});
    run_until_keys_run_out(once);

    AdderRun twice;
    type_lines(twice, {"100", "200", "S", "T", "2", "2"});
    run_until_keys_run_out(twice);
    // Without this check two empty printouts would satisfy the comparison that follows.
    ASSERT_FALSE(once.paper.bytes().empty());
    EXPECT_EQ(twice.paper.bytes(), once.paper.bytes() + once.paper.bytes());
    // The total shown is still 300, so printing has not added the tape in a second time.
    EXPECT_EQ(twice.row(2), row_of({{30, "      300.00"}}));
}

// The 999 lines with the starting total make 1000 slots, 200 rows of five. No slot is left for a
// "T", so each cell but the first is 1.00.
TEST(ColumnPrintout, FullTapeFillsTwoHundredRows) {
    AdderRun run;
    type_lines(run, std::vector<std::string>(999, "1"));
    type_lines(run, {"2"});
    run_until_keys_run_out(run);
    std::string expected = listing_head;
    for (int row = 1; row <= 200; ++row) {
        expected += row == 1 ? starting_total_cell : field("1.00");
        for (int column = 2; column <= 5; ++column) expected += field("1.00");
        expected += "\r\n";
    }
    expected += listing_foot(" 999 ");
    EXPECT_EQ(run.paper.bytes(), expected);
}

const std::vector<std::string> short_tape{"100", "T"};

std::string short_tape_listing() {
    return listing_head + starting_total_cell + field("100.00") + field("0.00") + field("0.00") +
           field("0.00") + "\r\n" + listing_foot(" 100 ");
}

// The menu is drawn below the notice without clearing it, so the total stands on row 4 instead of
// row 1.
const std::vector<std::string> printer_fault_rows{
    std::string(80, ' '),
    row_of({{1, "########## ACTIVATE THE PRINTER #########"}}),
    row_of({{27, "PRESS A KEY TO CONTINUE."}}),
    row_of({{29, "Final Total"}}),
    row_of({{30, "      100.00"}}),
    dashes_row,
    menu_prompt + " "};

TEST(ColumnPrintout, DeviceFaultReportsAndTheMenuComesBackEachTime) {
    // The heading takes 52 bytes and the first three cells 18, 14 and 14, which makes 98, so the
    // fault comes two bytes into the fourth cell.
    constexpr std::size_t fault_at = 100;  // inside the first row of cells
    AdderRun run;
    run.paper.fail_after(fault_at, err::device_fault);
    type_lines(run, short_tape);
    type_lines(run, {"2"});
    // This key answers the notice's pause. Without it the run would end there and the menu would
    // not return.
    run.keyboard.type("x");
    run_until_keys_run_out(run);
    EXPECT_EQ(run.paper.bytes(), short_tape_listing().substr(0, fault_at));
    expect_rows(run, 1, printer_fault_rows);
    EXPECT_EQ(run.keyboard.beeps(), 1);

    // The printer is still off: a second try is reported the same way.
    AdderRun again;
    again.paper.fail_after(fault_at, err::device_fault);
    type_lines(again, short_tape);
    type_lines(again, {"2"});
    again.keyboard.type("x");
    type_lines(again, {"2"});
    again.keyboard.type("x");
    run_until_keys_run_out(again);
    // The rows are the same after the second fault as after one, so the second notice replaces the
    // first and does not pile up below it.
    expect_rows(again, 1, printer_fault_rows);
    EXPECT_EQ(again.keyboard.beeps(), 2);
}

TEST(ColumnPrintout, ListingAfterADeviceFaultCompletes) {
    constexpr std::size_t fault_at = 100;  // inside the first row of cells
    AdderRun run;
    // The paper fails once and then works again, unlike in the test above, where it stays off.
    run.paper.fail_once_after(fault_at, err::device_fault);
    for (const std::string& line : short_tape) run.keyboard.type_line(line);
    run.keyboard.type_line("2");
    run.keyboard.type("x");
    run.keyboard.type_line("2");
    EXPECT_EQ(run.run().how, Ending::input_lost);
    // The second try starts again from the heading, so the paper holds the 100 bytes of the broken
    // listing followed by a complete one.
    EXPECT_EQ(run.paper.bytes(), short_tape_listing().substr(0, fault_at) + short_tape_listing());
    EXPECT_EQ(run.row(1), row_of({{29, "Final Total"}}));
}

}  // namespace
}  // namespace abacora::testing
