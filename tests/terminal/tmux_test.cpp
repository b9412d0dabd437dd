// The program and the backend as a user sees them: run under tmux, read back
// from tmux's screen.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "console/screen.h"
#include "program/title_screen.h"
#include "tests/terminal/pty_process.h"
#include "tests/terminal/tmux_session.h"

namespace abacora::testing {
namespace {

using Rows = std::vector<std::string>;

Rows model_rows(const Screen& screen) {
    Rows rows;
    for (int row = 1; row <= screen_rows; ++row) rows.push_back(screen.row_text(row));
    return trimmed_rows(rows);
}

Rows title_rows() {
    Screen screen;
    screen.clear();
    draw_title_screen(screen);
    return model_rows(screen);
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Waits until row `row` (from 1) of the pane holds `part`.
bool row_comes(TmuxSession& tmux, int row, const std::string& part) {
    return tmux.wait_for([&](const Rows& rows) {
        return static_cast<int>(rows.size()) >= row && contains(rows[row - 1], part);
    });
}

bool is_colour_code(int code) {
    return (code >= 30 && code <= 38) || (code >= 40 && code <= 48) || (code >= 90 && code <= 97) ||
           (code >= 100 && code <= 107);
}

// True when a row as tmux reports it sets a foreground or background colour
// in one of its attribute sequences (Esc [ n;n... m); 39 and 49, the
// terminal's own colours, do not count.
bool sets_a_colour(const std::string& row) {
    const std::string introducer = "\x1b[";
    for (std::size_t at = row.find(introducer); at != std::string::npos; at = row.find(introducer, at + 1)) {
        const std::size_t start = at + introducer.size();
        const std::size_t end = row.find_first_not_of("0123456789;", start);
        if (end == std::string::npos || row[end] != 'm') continue;
        std::istringstream parameters(row.substr(start, end - start));
        for (std::string parameter; std::getline(parameters, parameter, ';');)
            if (!parameter.empty() && is_colour_code(std::stoi(parameter))) return true;
    }
    return false;
}

class TmuxTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tmux_installed()) << "the terminal tests need tmux (apt-get install tmux)";
    }

    std::string abacora() const { return std::string("'") + ABACORA_BINARY + "'"; }
    std::string driver(const std::string& mode) const { return std::string("'") + TERMINAL_DRIVER + "' " + mode; }

    TemporaryDirectory directory;
};

TEST_F(TmuxTest, TitleScreenShowsAndFourEndsWithTheTitleStillOnScreen) {
    TmuxSession tmux(abacora(), 80, 25, directory.path());
    const Rows title = title_rows();
    ASSERT_TRUE(tmux.wait_for([&](const Rows& rows) { return trimmed_rows(rows) == title; }))
        << shown(tmux.rows());
    EXPECT_EQ(tmux.cursor(), std::make_pair(16, 1));
    EXPECT_TRUE(contains(tmux.rows_with_colours().at(5), "45m Abacora.")) << "title not on magenta";

    tmux.press("4");
    EXPECT_EQ(tmux.wait_for_status(), 0);
    EXPECT_EQ(trimmed_rows(tmux.rows()), title) << shown(tmux.rows());
    // The shell's prompt comes on the program's cursor row, which is empty.
    EXPECT_EQ(tmux.cursor(), std::make_pair(16, 1));
}

// Ending after a line end on the bottom row: the prompt takes that empty
// row, so the last screen stays whole above it.
TEST_F(TmuxTest, EndOnTheBottomRowLeavesThePromptOnTheEmptyRow) {
    TmuxSession tmux(abacora(), 80, 25, directory.path());
    ASSERT_TRUE(row_comes(tmux, 15, "4 = Abort"));
    tmux.press("1");
    // Figures from row 5 on, until the screen has scrolled.
    for (int figure = 1; figure <= 21; ++figure) tmux.type_line(std::to_string(figure));
    ASSERT_TRUE(row_comes(tmux, 23, "231.00")) << shown(tmux.rows());
    tmux.press("C-c");  // the break notice, which ends on the bottom row
    ASSERT_TRUE(row_comes(tmux, 25, "Hit any key to return to system")) << shown(tmux.rows());
    const Rows notice = tmux.rows();

    tmux.press("x");
    EXPECT_EQ(tmux.wait_for_status(), 0);
    // The program's own line end after the key scrolls once; the prompt
    // takes the empty row that brings in, and nothing else scrolls.
    Rows after(notice.begin() + 1, notice.end());
    after.push_back("");
    EXPECT_EQ(tmux.rows(), after) << shown(tmux.rows());
    EXPECT_EQ(tmux.cursor(), std::make_pair(25, 1));
    const Rows history = tmux.rows_with_history(1);
    ASSERT_EQ(history.size(), 26u);
    EXPECT_EQ(history.front(), notice.front());
}

TEST_F(TmuxTest, WithoutColoursTheTitlesAreReverseAndNothingIsColoured) {
    TmuxSession tmux("NO_COLOR=1 " + abacora(), 80, 25, directory.path());
    const Rows title = title_rows();
    ASSERT_TRUE(tmux.wait_for([&](const Rows& rows) { return trimmed_rows(rows) == title; }))
        << shown(tmux.rows());
    const Rows title_colours = tmux.rows_with_colours();
    EXPECT_TRUE(contains(title_colours.at(5), "\x1b[7m")) << "title not in reverse";
    tmux.press("3");
    ASSERT_TRUE(row_comes(tmux, 3, "BANK STATEMENT"));
    const Rows bank_colours = tmux.rows_with_colours();
    EXPECT_TRUE(contains(bank_colours.at(2), "\x1b[7m")) << "bank title not in reverse";
    for (const Rows* screen : {&title_colours, &bank_colours})
        for (const std::string& row : *screen) EXPECT_FALSE(sets_a_colour(row)) << row;
}

TEST_F(TmuxTest, SmallTerminalShowsANoticeUntilItIsEnlarged) {
    TmuxSession tmux(abacora(), 70, 20, directory.path());
    ASSERT_TRUE(row_comes(tmux, 2, "80 x 25")) << shown(tmux.rows());
    EXPECT_TRUE(contains(tmux.rows().at(2), "70 x 20"));

    tmux.resize(80, 25);
    const Rows title = title_rows();
    ASSERT_TRUE(tmux.wait_for([&](const Rows& rows) { return trimmed_rows(rows) == title; }))
        << shown(tmux.rows());
    tmux.press("4");
    EXPECT_EQ(tmux.wait_for_status(), 0);
}

TEST_F(TmuxTest, ShrunkenTerminalShowsTheNoticeAndTheScreenComesBackInItsColours) {
    TmuxSession tmux(abacora(), 80, 25, directory.path());
    ASSERT_TRUE(row_comes(tmux, 15, "4 = Abort"));
    tmux.press("3");
    ASSERT_TRUE(row_comes(tmux, 17, "7 = Abort"));
    const Rows menu = tmux.rows_with_colours();

    tmux.resize(70, 20);
    ASSERT_TRUE(row_comes(tmux, 3, "70 x 20")) << shown(tmux.rows());
    tmux.resize(80, 25);
    ASSERT_TRUE(row_comes(tmux, 17, "7 = Abort")) << shown(tmux.rows());
    EXPECT_EQ(tmux.rows_with_colours(), menu) << shown(tmux.rows_with_colours());
}

// The colours of rows of the fill pattern as tmux reports them, for a
// terminal with 16 colours or more and for one with 8.
struct ColourCase {
    const char* term;
    int row;
    const char* colour;
};

class FillTest : public TmuxTest, public ::testing::WithParamInterface<const char*> {};

const ColourCase colour_cases[] = {
    {"tmux-256color", 2, "\x1b[34m"},   // 1 blue
    {"tmux-256color", 5, "\x1b[31m"},   // 4 red
    {"tmux-256color", 7, "\x1b[33m"},   // 6 brown
    {"tmux-256color", 9, "\x1b[90m"},   // 8 grey
    {"tmux-256color", 16, "\x1b[97m"},  // 15 bright white
    {"tmux-256color", 18, "\x1b[44m"},  // background 1 blue
    {"tmux-256color", 25, "\x1b[5m"},   // blinking
    {"screen", 2, "\x1b[34m"},
    {"screen", 9, "\x1b[1m"},           // bright as bold
    {"screen", 25, "\x1b[5m"},
};

TEST_P(FillTest, EveryCellShowsTheBottomRightOneTooWithoutScrolling) {
    const std::string term = GetParam();
    TmuxSession tmux("TERM=" + term + " " + driver("fill"), 80, 25, directory.path());
    Rows expected;
    for (int row = 1; row < screen_rows; ++row) expected.push_back(std::string(80, static_cast<char>('A' + row - 1)));
    expected.push_back(std::string(70, 'Y') + "\u2554\u2550\u2557\u2591\u2592\u2593\u00df\u00e9\u00a3\u00bd");
    ASSERT_TRUE(tmux.wait_for([&](const Rows& rows) { return rows == expected; })) << shown(tmux.rows());

    const Rows coloured = tmux.rows_with_colours();
    for (const ColourCase& c : colour_cases) {
        if (c.term != term) continue;
        EXPECT_TRUE(contains(coloured.at(c.row - 1), c.colour)) << term << " row " << c.row;
    }

    tmux.press("x");
    EXPECT_EQ(tmux.wait_for_status(), 0);
    // The cursor was on the bottom row, so the terminal scrolled one line for
    // the prompt: the top row went to the history, nothing was covered.
    Rows scrolled(expected.begin() + 1, expected.end());
    scrolled.push_back("");
    EXPECT_EQ(tmux.rows(), scrolled) << "the last screen did not stay";
    EXPECT_EQ(tmux.rows_with_history(1).front(), expected.front());
}

INSTANTIATE_TEST_SUITE_P(Terminals, FillTest, ::testing::Values("tmux-256color", "screen"),
                         [](const ::testing::TestParamInfo<const char*>& param) {
                             return std::string(param.param) == "screen" ? "EightColours" : "ManyColours";
                         });

TEST_F(TmuxTest, KeysArriveAsThePcKeyboardGivesThem) {
    TmuxSession tmux(driver("keys"), 80, 25, directory.path());
    ASSERT_TRUE(tmux.wait_for([](const Rows& rows) { return !rows.empty() && rows[0] == "keys:"; }));
    struct KeyCase {
        const char* name;
        const char* codes;
    };
    const KeyCase cases[] = {
        {"Up", "0 72"},      {"Down", "0 80"},      {"Left", "0 75"},      {"Right", "0 77"},
        {"Home", "0 71"},    {"End", "0 79"},       {"PPage", "0 73"},     {"NPage", "0 81"},
        {"IC", "0 82"},      {"DC", "0 83"},        {"F1", "0 59"},        {"F10", "0 68"},
        {"F11", "0 133"},    {"F12", "0 134"},      {"C-Left", "0 115"},   {"C-Right", "0 116"},
        {"C-End", "0 117"},  {"C-Home", "0 119"},   {"Enter", "13"},       {"BSpace", "8"},
        {"Tab", "9"},        {"Escape", "27"},      {"C-c", "3"},
    };
    int row = 1;
    for (const KeyCase& c : cases) {
        ++row;
        tmux.press(c.name);
        EXPECT_TRUE(tmux.wait_for([&](const Rows& rows) { return rows.size() > 24 && rows[row - 1] == c.codes; }))
            << c.name << "\n" << shown(tmux.rows());
    }
    tmux.type("\u00e9");
    EXPECT_TRUE(tmux.wait_for([](const Rows& rows) { return rows.size() > 24 && rows[24] == "130"; }))
        << shown(tmux.rows());
    tmux.type("q");
    EXPECT_EQ(tmux.wait_for_status(), 0);
}

}  // namespace
}  // namespace abacora::testing
