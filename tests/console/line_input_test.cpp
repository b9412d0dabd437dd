/*
 * Checks the line editor and the three ways of reading an answer through it: the line as typed,
 * one text item, or one number. A test queues the keys, makes the read, then compares the result
 * with the echo on the screen and the cursor's place. The text and number reads ask again after an
 * invalid answer, within the same call, so the keys of the second answer have to be queued
 * beforehand too. Row numbers in the tests follow from that layout: a line end, a blank row, the
 * message, then the prompt again.
 */
#include "console/line_input.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "console/console.h"
#include "testing/headless_platform.h"
#include "testing/memory_file_system.h"
#include "testing/memory_printer_port.h"

namespace abacora {
namespace {

// A step of a key script: one key, or a text typed character by character.
using KeyScript = std::vector<std::variant<Key, std::string>>;

// Fills the text with blanks to a full row, since row_text gives the whole width; a longer text
// would be cut to the width.
std::string padded(std::string text, int width = screen_columns) {
    text.resize(width, ' ');
    return text;
}

struct LineInputFixture : ::testing::Test {
    HeadlessPlatform keyboard;
    MemoryPrinterPort paper;
    MemoryFileSystem disk;
    Console console{keyboard, paper, disk};
    Screen& screen = console.screen();

    // Queues the script and its closing Enter. Nothing is edited until a read takes the keys, so
    // two calls in a row supply two answers.
    void press(const KeyScript& script) {
        for (const auto& step : script) {
            if (const Key* key = std::get_if<Key>(&step))
                keyboard.press(*key);
            else
                keyboard.type(std::get<std::string>(step));
        }
        keyboard.press(keys::enter);
    }

    std::string row(int r) const { return screen.row_text(r); }

    void expect_cursor(int r, int c) const {
        EXPECT_EQ(screen.row(), r);
        EXPECT_EQ(screen.column(), c);
    }

    // If the action returns, the failure is recorded first, so the Ending given back cannot make
    // the test pass.
    Ending ending_of(auto&& action) {
        try {
            action();
        } catch (const ProgramExit& e) {
            return e.how;
        }
        ADD_FAILURE() << "the program did not end";
        return Ending::normal;
    }
};

struct EditCase {
    const char* what;
    KeyScript keys;
    std::string line;
    int beeps = 0;
};

// Typing replaces characters unless Ins is on. Words are found by their starts: in "one two
// three" they are at offsets 0, 4 and 9, so Ctrl+Left from the end reaches 9 and then 4. Tab
// counts from the start of the line, not of the screen row: after "ab" it adds 6 blanks to reach
// 8, although the prompt has taken 2 columns.
TEST_F(LineInputFixture, EditingKeysChangeTheLineAndItsEcho) {
    const std::vector<EditCase> cases = {
        {"typing goes over the old character", {"abc", keys::home, "X"}, "Xbc"},
        {"Ins types between characters", {"abc", keys::home, keys::insert, "XY"}, "XYabc"},
        {"Ins again types over", {"abc", keys::home, keys::insert, keys::insert, "X"}, "Xbc"},
        {"Backspace deletes before the cursor", {"abc", keys::left, keys::backspace}, "ac"},
        {"code 127 is Backspace too", {"abc", "\x7f"}, "ab"},
        {"Backspace at the start does nothing", {"ab", keys::home, keys::backspace}, "ab"},
        {"Del deletes under the cursor", {"abc", keys::home, keys::del}, "bc"},
        {"Del at the end does nothing", {"abc", keys::del}, "abc"},
        {"Left and Right move", {"abcd", keys::left, keys::left, keys::left, keys::right, "X"}, "abXd"},
        {"Right stops at the end", {"ab", keys::right, "c"}, "abc"},
        {"Home and End", {"abc", keys::home, keys::end, "d"}, "abcd"},
        {"Ctrl+Left to the word start", {"one two  three", keys::ctrl_left, "X"}, "one two  Xhree"},
        {"Ctrl+Left twice", {"one two  three", keys::ctrl_left, keys::ctrl_left, "X"}, "one Xwo  three"},
        {"Ctrl+Right to the next word",
         {"one two  three", keys::home, keys::ctrl_right, keys::ctrl_right, "X"},
         "one two  Xhree"},
        {"Ctrl+Right past the last word", {"one two", keys::home, keys::ctrl_right, keys::ctrl_right, "X"},
         "one twoX"},
        {"Ctrl+End deletes to the end", {"abcdef", keys::home, keys::right, keys::right, keys::ctrl_end}, "ab"},
        {"Esc deletes the whole line", {"abc", keys::escape, "d"}, "d"},
        {"Tab to the next multiple of 8", {"ab", keys::tab, "c"}, "ab      c"},
        {"Tab from a multiple of 8", {"abcdefgh", keys::tab, "c"}, "abcdefgh        c"},
        {"Tab types over too", {"abcdefghij", keys::home, keys::right, keys::tab}, "a       ij"},
        {"keys without meaning beep", {"a", keys::up, keys::f1, "\x01", keys::page_down, "b"}, "ab", 4},
        {"a key with no meaning beeps", {"12", keys::no_meaning, "50"}, "1250", 1},
        {"an Alt chord beeps", {"1", Key{ScanCode{45}}, "2"}, "12", 1},
    };
    // All cases share one console, so they also show that insert mode ends with its line: the
    // second case leaves it on, and the third counts on starting with it off.
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.what);
        screen.clear();
        // The keyboard's count runs on through all cases, so only the difference belongs to this
        // one.
        const int beeps_before = keyboard.beeps();
        press(c.keys);
        EXPECT_EQ(read_whole_line(console, "> "), c.line);
        EXPECT_EQ(row(1), padded("> " + c.line));
        EXPECT_EQ(keyboard.beeps() - beeps_before, c.beeps);
        expect_cursor(2, 1);
    }
}

// Commas and outer blanks are part of the answer here, whereas a text item drops such blanks and
// refuses a bare comma.
TEST_F(LineInputFixture, WholeLineKeepsBlanksAndCommasAndShowsNoMark) {
    screen.place_cursor(3, 1);
    press({"  a, b , "});
    EXPECT_EQ(read_whole_line(console, "REFERENCE "), "  a, b , ");
    EXPECT_EQ(row(3), padded("REFERENCE   a, b , "));
    expect_cursor(4, 1);
}

struct LimitCase {
    const char* what;
    KeyScript keys;
    std::string line;
    int beeps;
};

// A Tab is taken whole or not at all: from 250 the next stop is 256, past the limit, so it beeps
// and adds nothing; from 247 it adds one blank to reach 248.
TEST_F(LineInputFixture, LineHoldsAtMost255Characters) {
    const std::string full(255, 'x');
    const std::vector<LimitCase> cases = {
        {"a 256th character", {full + "y"}, full, 1},
        {"inserting into a full line", {full, keys::home, keys::insert, "y"}, full, 1},
        {"typing over in a full line", {full, keys::home, "y"}, "y" + full.substr(1), 0},
        {"a Tab past the limit", {std::string(250, 'x'), keys::tab}, std::string(250, 'x'), 1},
        {"a Tab up to the limit", {std::string(247, 'x'), keys::tab}, std::string(247, 'x') + " ", 0},
    };
    for (const LimitCase& c : cases) {
        SCOPED_TRACE(c.what);
        screen.clear();
        const int beeps_before = keyboard.beeps();
        press(c.keys);
        EXPECT_EQ(read_whole_line(console, ""), c.line);
        EXPECT_EQ(keyboard.beeps() - beeps_before, c.beeps);
        // 255 characters take three full rows and 15 columns of the fourth. Comparing all four
        // rows also shows that nothing is left behind the line.
        EXPECT_EQ(row(1) + row(2) + row(3) + row(4), padded(c.line, 4 * screen_columns));
        expect_cursor(5, 1);
    }
}

// The mark and 100 characters take 102 cells, 80 on the bottom row and 22 below it, which forces
// the first scroll. Del leaves 99 characters and Z replaces the first, so the second row ends with
// 21 and its 22nd cell has to be blanked. The redraw must start from where the line has scrolled
// to.
TEST_F(LineInputFixture, LineWrappingPastTheBottomRowScrollsAndRedrawsInPlace) {
    screen.place_cursor(25, 1);
    press({std::string(100, 'a'), keys::home, keys::del, "Z"});
    EXPECT_EQ(read_text_item(console, ""), "Z" + std::string(98, 'a'));
    // The line scrolled once while it wrapped and once more at its end.
    EXPECT_EQ(row(23), "? Z" + std::string(77, 'a'));
    EXPECT_EQ(row(24), padded(std::string(21, 'a')));
    EXPECT_EQ(row(25), padded(""));
    expect_cursor(25, 1);
}

// The mark and 78 characters fill the row exactly. The cursor waits behind column 80, and the line
// end must not add a second move down or a second scroll.
TEST_F(LineInputFixture, LineEndingInColumn80MovesDownOneRowOnly) {
    screen.place_cursor(5, 1);
    press({std::string(78, 'a')});
    read_text_item(console, "");
    EXPECT_EQ(row(5), "? " + std::string(78, 'a'));
    expect_cursor(6, 1);

    screen.place_cursor(25, 1);
    press({std::string(78, 'b')});
    read_text_item(console, "");
    EXPECT_EQ(row(24), "? " + std::string(78, 'b'));
    EXPECT_EQ(row(25), padded(""));
    expect_cursor(25, 1);
}

// The prompt and its mark take 80 cells, so the answer starts in column 1 of the next row.
// Deleting back to the start must leave the prompt's last cell alone.
TEST_F(LineInputFixture, PromptEndingInColumn80StartsTheLineBelow) {
    const std::string prompt(78, 'p');
    press({"ab", keys::backspace, keys::backspace, "c"});
    EXPECT_EQ(read_text_item(console, prompt), "c");
    EXPECT_EQ(row(1), prompt + "? ");
    EXPECT_EQ(row(2), padded("c"));
    expect_cursor(3, 1);

    screen.place_cursor(10, 1);
    press({"x", keys::backspace});
    EXPECT_EQ(read_text_item(console, prompt), "");
    // With the answer deleted, the line end only takes the cursor to the start of row 11, not past
    // it.
    EXPECT_EQ(row(11), padded(""));
    expect_cursor(11, 1);
}

// Blanks outside quotes are dropped and those inside are kept, as are commas. Without a closing
// quote, the item runs to the end of the line with its trailing blank.
TEST_F(LineInputFixture, TextItemIsSplitFromTheLine) {
    const std::vector<std::pair<std::string, std::string>> answers = {
        {"  hello  ", "hello"},
        {"\" a, b\"", " a, b"},
        {"\"quoted\"   ", "quoted"},
        {"\"no closing quote, ", "no closing quote, "},
        {"two words", "two words"},
        {"", ""},
    };
    for (const auto& [typed, item] : answers) {
        SCOPED_TRACE(typed);
        screen.clear();
        press({typed});
        EXPECT_EQ(read_text_item(console, "NAME"), item);
        EXPECT_EQ(row(1), padded("NAME? " + typed));
        // Row 3 is where "Redo from start" would stand, so a blank row means that the first answer
        // was accepted.
        EXPECT_EQ(row(3), padded(""));
        expect_cursor(2, 1);
    }
}

// A comma outside quotes makes a second item, even an empty one as in "a,", and nothing but blanks
// may follow a closing quote.
TEST_F(LineInputFixture, InvalidTextAnswerIsAskedAgainBelowRedoFromStart) {
    for (const std::string typed : {"a,b", "a,", "\"a\"b"}) {
        SCOPED_TRACE(typed);
        screen.clear();
        screen.place_cursor(3, 1);
        press({typed});
        press({"ok"});
        EXPECT_EQ(read_text_item(console, "NAME"), "ok");
        EXPECT_EQ(row(3), padded("NAME? " + typed));
        EXPECT_EQ(row(4), padded(""));
        EXPECT_EQ(row(5), padded("Redo from start"));
        EXPECT_EQ(row(6), padded("NAME? ok"));
        expect_cursor(7, 1);
    }
}

// The answer's line end, the blank row, the message and the second answer's line end each scroll
// once, which takes the first answer from row 25 to row 21.
TEST_F(LineInputFixture, RedoOnTheBottomRowScrollsTheRowsUp) {
    screen.place_cursor(25, 1);
    press({"a,b"});
    press({"ok"});
    EXPECT_EQ(read_text_item(console, "NAME"), "ok");
    EXPECT_EQ(row(21), padded("NAME? a,b"));
    EXPECT_EQ(row(22), padded(""));
    EXPECT_EQ(row(23), padded("Redo from start"));
    EXPECT_EQ(row(24), padded("NAME? ok"));
    EXPECT_EQ(row(25), padded(""));
}

// An empty line counts as 0, and blanks between digits are skipped, so "1 2 3" is 123. The values
// are compared exactly, so "0.1" has to give the nearest single-precision number.
TEST_F(LineInputFixture, NumberItemReadsTheNumberOfTheLine) {
    const std::vector<std::pair<std::string, float>> answers = {
        {"12", 12.0f},       {"", 0.0f},           {"1 2 3", 123.0f},       {" -5 ", -5.0f},
        {"1e3", 1000.0f},    {".5", 0.5f},         {"12%", 12.0f},          {"&H1F", 31.0f},
        {"0.1", 0.1f},       {"3.402823E+38", 3.402823e38f},
    };
    for (const auto& [typed, value] : answers) {
        SCOPED_TRACE(typed);
        screen.clear();
        press({typed});
        EXPECT_EQ(read_number_item(console, "AMOUNT"), value);
        EXPECT_EQ(row(1), padded("AMOUNT? " + typed));
        EXPECT_EQ(row(3), padded(""));
    }
}

// A % is accepted after a whole number such as 12 but not after 1.5. Quotes, which a text item
// allows, make a number invalid.
TEST_F(LineInputFixture, InvalidNumberAnswerIsAskedAgain) {
    for (const std::string typed : {"12abc", "1,2", "1.5%", "\"12\"", "12 x"}) {
        SCOPED_TRACE(typed);
        screen.clear();
        press({typed});
        press({"7"});
        EXPECT_EQ(read_number_item(console, "AMOUNT"), 7.0f);
        EXPECT_EQ(row(1), padded("AMOUNT? " + typed));
        EXPECT_EQ(row(2), padded(""));
        EXPECT_EQ(row(3), padded("Redo from start"));
        EXPECT_EQ(row(4), padded("AMOUNT? 7"));
        expect_cursor(5, 1);
    }
}

// The limit is about 3.4028E+38, so 3.5E+38 is already too large. "Overflow" takes row 3 and moves
// the redo message and the new prompt down one row.
TEST_F(LineInputFixture, NumberBeyondTheSingleRangeShowsOverflowThenRedo) {
    for (const std::string typed : {"1E39", "-1E39", "3.5E+38", "1D400"}) {
        SCOPED_TRACE(typed);
        screen.clear();
        press({typed});
        press({"7"});
        EXPECT_EQ(read_number_item(console, "AMOUNT"), 7.0f);
        EXPECT_EQ(row(1), padded("AMOUNT? " + typed));
        EXPECT_EQ(row(2), padded(""));
        EXPECT_EQ(row(3), padded("Overflow"));
        EXPECT_EQ(row(4), padded("Redo from start"));
        EXPECT_EQ(row(5), padded("AMOUNT? 7"));
    }
}

TEST_F(LineInputFixture, SuppressedMarkStaysSuppressedWhenAskedAgain) {
    press({"x"});
    press({"5"});
    EXPECT_EQ(read_number_item(console, "CHOICE ", PromptMark::omitted), 5.0f);
    EXPECT_EQ(row(1), padded("CHOICE x"));
    EXPECT_EQ(row(4), padded("CHOICE 5"));
}

// The cursor is on the "a" when Ctrl+C comes, yet the break text goes behind the "b" rather than
// over the line. The notice then needs a key that arrives during its wait.
TEST_F(LineInputFixture, CtrlCPrintsBreakAfterTheTypedLineAndEndsTheProgram) {
    keyboard.type("ab");
    keyboard.press(keys::home);
    keyboard.press(keys::ctrl_c);
    keyboard.press_when_waiting(Key{'x'});
    EXPECT_EQ(ending_of([&] { read_text_item(console, "NAME"); }), Ending::break_key);
    EXPECT_EQ(row(1), padded("NAME? ab*Break*"));
    EXPECT_EQ(row(3), padded("Hit any key to return to system"));
}

// After the read the cursor is one row below the answer; code 13 takes it one lower, and two codes
// 30 bring it back. From row 25 both line ends scroll, so the answer is found on row 23; from row
// 24 only the second does, which gives row 23 again.
TEST_F(LineInputFixture, LineEndAndTwoCursorUpsReturnToTheAnswerRow) {
    for (const int answer_row : {10, 24, 25}) {
        SCOPED_TRACE(answer_row);
        screen.clear();
        screen.place_cursor(answer_row, 1);
        press({"42"});
        read_number_item(console, "");
        const std::uint8_t line_end_and_two_ups[] = {13, 30, 30};
        for (const std::uint8_t code : line_end_and_two_ups) screen.send(code);
        const int scrolled = std::max(0, answer_row - 23);
        EXPECT_EQ(row(answer_row - scrolled), padded("? 42"));
        expect_cursor(answer_row - scrolled, 1);
    }
}

// The row of 80 leaves the cursor waiting behind column 80. Typing a character and deleting it
// returns there, and this must not repaint the last cell in the new colours.
TEST_F(LineInputFixture, CursorLeftPendingAfterColumn80KeepsThatCellsColours) {
    screen.set_colours(colour::bright_white, colour::blue);
    screen.text(std::string(80, 'o'));
    screen.set_colours(colour::light_green, colour::black);
    const Cell before = screen.cell(1, 80);
    press({"x", keys::backspace});
    EXPECT_EQ(read_whole_line(console, ""), "");
    EXPECT_EQ(screen.cell(1, 80), before);
    EXPECT_EQ(screen.foreground(), colour::light_green);
    EXPECT_EQ(screen.background(), colour::black);
    expect_cursor(2, 1);
}

}  // namespace
}  // namespace abacora
