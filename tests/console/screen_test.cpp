/*
 * Checks where the cursor lands and what the 25 by 80 screen holds after printing, tabs, control
 * codes and scrolling. Column 81 is a state and not a place: column 80 has been filled and the
 * line break waits for the next output. Many of the cases turn on that pending wrap, since
 * breaking too early or twice would scroll the bottom row once too often. The viewport limits
 * scrolling, clearing and cursor placement.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "console/run_error.h"
#include "console/screen.h"
#include "tests/support/run_errors.h"

namespace abacora::testing {
namespace {

void place(Screen& s, int row, int column) { s.place_cursor(row, column); }

// Each case: where the cursor starts, what is printed, where it ends.
struct PrintCase {
    const char* name;
    int row, column;
    std::string text;
    End end;
    // An end column of 81 means a pending wrap.
    int end_row, end_column;
};

// A case shows as its name in the test's listing.
void PrintTo(const PrintCase& c, std::ostream* out) { *out << c.name; }

class PrintRules : public ::testing::TestWithParam<PrintCase> {};

TEST_P(PrintRules, CursorLandsWhereTheRulesSay) {
    const PrintCase& c = GetParam();
    Screen s;
    place(s, c.row, c.column);
    s.text(c.text, c.end);
    EXPECT_EQ(s.row(), c.end_row);
    EXPECT_EQ(s.column(), c.end_column);
}

// A text that would run past column 80 moves to the next line whole: from 77, five characters
// would end at 81. If it starts at column 1 it is split instead, so 85 characters end in column 6
// of the next row. Zones start every 14 columns, at 1, 15, 29, 43 and 57, and leaving the last one
// ends the line.
INSTANTIATE_TEST_SUITE_P(
    Items, PrintRules,
    ::testing::Values(
        PrintCase{"FiveAtColumn77BreaksFirst", 3, 77, "ABCDE", End::stay, 4, 6},
        PrintCase{"FiveAtColumn76FitsTo80", 3, 76, "ABCDE", End::stay, 3, 81},
        PrintCase{"ZoneFrom11GoesTo15", 3, 1, std::string(10, 'x'), End::zone, 3, 15},
        PrintCase{"ZoneFrom15GoesTo29", 3, 15, "", End::zone, 3, 29},
        PrintCase{"ZoneFrom57EndsTheLine", 3, 57, "", End::zone, 4, 1},
        PrintCase{"LongTextAtColumn1Wraps", 3, 1, std::string(85, 'y'), End::stay, 4, 6},
        PrintCase{"EmptyTextPrintsNothing", 3, 80, "", End::stay, 3, 80},
        PrintCase{"ExactWidthOnBottomRowPendsWrap", 25, 1, std::string(80, 'z'), End::stay, 25, 81}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(Screen, ExactWidthOnBottomRowScrollsOnceOnTheNextCharacter) {
    Screen s;
    place(s, 24, 1);
    s.text("above", End::stay);
    place(s, 25, 1);
    s.text(std::string(80, 'z'), End::stay);
    // The full bottom row has not scrolled yet, so "above" is still on row 24.
    EXPECT_EQ(s.row_text(24).substr(0, 5), "above");
    s.text("!", End::stay);
    EXPECT_EQ(s.row_text(24), std::string(80, 'z'));
    EXPECT_EQ(s.row_text(23).substr(0, 5), "above");
    EXPECT_EQ(s.row_text(25).substr(0, 2), "! ");

    Screen t;
    place(t, 25, 1);
    // The pending wrap and the line end make one break together. Two would have moved the row of z
    // up to 23.
    t.text(std::string(80, 'z'), End::line);
    EXPECT_EQ(t.row_text(24), std::string(80, 'z'));
    EXPECT_EQ(t.row(), 25);
    EXPECT_EQ(t.column(), 1);
}

TEST(Screen, TabsBackwardsToZeroAnd81) {
    Screen s;
    place(s, 3, 25);
    s.tab(20);
    EXPECT_EQ(s.row(), 4);
    EXPECT_EQ(s.column(), 20);

    place(s, 3, 5);
    // Columns count modulo 80, so 81 means 1, which is already passed from column 5. Tab 0 also
    // means column 1.
    s.tab(81);
    EXPECT_EQ(s.row(), 4);
    EXPECT_EQ(s.column(), 1);

    place(s, 3, 5);
    s.tab(0);
    EXPECT_EQ(s.row(), 4);
    EXPECT_EQ(s.column(), 1);

    place(s, 3, 1);
    // Column 1 is where the cursor stands, not behind it, so no line ends.
    s.tab(0);
    EXPECT_EQ(s.row(), 3);
    EXPECT_EQ(s.column(), 1);
}

TEST(Screen, TabDuringPendingWrapEndsTheLine) {
    Screen s;
    place(s, 3, 1);
    s.text(std::string(80, 'a'));
    // The pending wrap counts as column 81, past 80, so even a tab to the last column goes to the
    // next row.
    s.tab(80);
    EXPECT_EQ(s.row(), 4);
    EXPECT_EQ(s.column(), 80);
}

TEST(Screen, BlanksCountModulo80) {
    Screen s;
    place(s, 3, 1);
    // 85 is 5 modulo 80, so the cursor moves from column 1 to 6. A negative count prints nothing.
    s.blanks(85);
    EXPECT_EQ(s.column(), 6);
    s.blanks(-3);
    EXPECT_EQ(s.column(), 6);
}

TEST(Screen, CursorReturnComesBackToTheAnswerRowAfterAScroll) {
    Screen s;
    place(s, 25, 20);
    s.text("? 12");
    // On the bottom row this line end and the carriage return below each scroll once, which moves
    // the answer from row 25 to 23. Two steps up from row 25 then meet it there.
    s.line_end();  // the line read's own line end
    s.send(13);
    s.send(30);
    s.send(30);
    EXPECT_EQ(s.row(), 23);
    EXPECT_EQ(s.column(), 1);
    EXPECT_EQ(s.row_text(23).substr(19, 4), "? 12");

    Screen t;
    place(t, 10, 20);
    t.text("? 12");
    t.line_end();
    t.send(13);
    t.send(30);
    t.send(30);
    EXPECT_EQ(t.row(), 10);
}

TEST(Screen, CursorRowDuringPendingWrap) {
    Screen s;
    place(s, 10, 71);
    s.text("0123456789");
    EXPECT_EQ(s.column(), 81);
    // While the wrap is pending the cursor shows on the row it will move to, except on row 25,
    // which has none below.
    EXPECT_EQ(s.cursor_row(), 11);
    place(s, 25, 71);
    s.text("0123456789");
    EXPECT_EQ(s.cursor_row(), 25);
}

TEST(Screen, CursorPlacedWithAPendingWrapBreaksOnTheNextCharacter) {
    Screen s;
    s.place_cursor_with_wrap_pending(10);
    EXPECT_EQ(s.column(), 81);
    EXPECT_EQ(s.cursor_row(), 11);
    s.text("x");
    EXPECT_EQ(s.cell(11, 1).code, 'x');
    // The character went to the new line and did not overwrite the last column.
    EXPECT_EQ(s.cell(10, 80).code, ' ');
}

TEST(Screen, CursorUpStopsAtTheViewportTop) {
    Screen s;
    s.set_viewport(2, 25);
    s.send(30);
    EXPECT_EQ(s.row(), 2);
}

TEST(Screen, ViewportLimitsClearAndScrolling) {
    Screen s;
    s.place_cursor(1, 1);
    s.text("heading");
    s.set_viewport(2, 25);
    for (int i = 0; i < 30; ++i) s.text("line " + std::to_string(i), End::line);
    EXPECT_EQ(s.row_text(1).substr(0, 7), "heading");
    EXPECT_EQ(s.row_text(24).substr(0, 7), "line 29");
    s.clear();
    EXPECT_EQ(s.row_text(1).substr(0, 7), "heading");
    EXPECT_EQ(s.row_text(2), std::string(80, ' '));
    EXPECT_EQ(s.row(), 2);
}

TEST(Screen, ArgumentsOutOfRangeRaiseIllegalFunctionCall) {
    Screen s;
    // 5 is the number of an illegal function call; error_of gives 0 when nothing is raised.
    EXPECT_EQ(error_of([&] { s.place_cursor(0, 1); }), 5);
    EXPECT_EQ(error_of([&] { s.place_cursor(26, 1); }), 5);
    // Column 81 cannot be asked for here; a pending wrap has a call of its own.
    EXPECT_EQ(error_of([&] { s.place_cursor(1, 81); }), 5);
    EXPECT_EQ(error_of([&] { s.place_cursor(1, 0); }), 5);
    EXPECT_EQ(error_of([&] { s.set_viewport(5, 4); }), 5);
    EXPECT_EQ(error_of([&] { s.set_viewport(0, 25); }), 5);
    EXPECT_EQ(error_of([&] { s.set_viewport(1, 26); }), 5);
    EXPECT_EQ(error_of([&] { s.set_colours(32); }), 5);
    EXPECT_EQ(error_of([&] { s.set_colours(1, 16); }), 5);
    EXPECT_EQ(error_of([&] { s.character_at(26, 1); }), 5);
    EXPECT_EQ(error_of([&] { s.character_at(1, 81); }), 5);

    s.set_viewport(2, 24);
    EXPECT_EQ(error_of([&] { s.place_cursor(1, 1); }), 5);
    EXPECT_EQ(error_of([&] { s.place_cursor(25, 1); }), 0);  // row 25 below the viewport
    EXPECT_EQ(error_of([&] { s.place_cursor(24, 80); }), 0);
}

TEST(Screen, AttributesFollowTheColourRules) {
    Screen s;
    s.set_colours(15, 13);  // background 13 shows as 5
    // 15 fills the low four bits, and background 13 keeps its low three bits, 5, in the bits
    // above: 0x5F.
    s.place_cursor(1, 1);
    s.text("A");
    EXPECT_EQ(s.cell(1, 1).attribute, 0x5F);
    // Colours from 16 to 31 are the first sixteen with the blink bit 0x80, so 28 is 12 blinking.
    s.set_colours(28);  // blinking 12, background kept
    s.text("B");
    EXPECT_EQ(s.cell(1, 2).attribute, 0x80 | 0x50 | 12);
    s.set_colours(10, 0);
    s.clear();
    // Clearing fills even the last cell with the colours now set.
    EXPECT_EQ(s.cell(25, 80), (Cell{' ', 0x0A}));
}

}  // namespace
}  // namespace abacora::testing
