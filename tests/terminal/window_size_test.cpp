// The terminal's size as the program takes it, on pseudo-terminals whose
// size the test sets: always the terminal's own. A terminal too small for
// the screen is asked to grow, here with the test playing the terminal, and
// given its old size back at the end.

#include <gtest/gtest.h>

#include <cctype>
#include <csignal>
#include <ostream>
#include <string>
#include <vector>

#include <sys/wait.h>

#include "tests/terminal/pty_process.h"

namespace abacora::testing {
namespace {

const std::string title_line = "4 = Abort to DOS.";
const std::string notice_line = "This one is";

const std::string size_request_start = "\x1b[8;";
// The one key that counts while the notice shows: it ends the program.
const std::string ctrl_c = "\x03";
// Outside tmux and screen, whatever runs the tests.
const std::vector<std::string> outside_multiplexers{"TMUX", "STY"};

bool ended_with(const std::optional<int>& status, int code) {
    return status && WIFEXITED(*status) && WEXITSTATUS(*status) == code;
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// LINES and COLUMNS left in the environment, here by another terminal, of
// 10 by 5, and by a script gone wrong.
class LeftOverSizeTest : public ::testing::TestWithParam<std::vector<std::string>> {
protected:
    TemporaryDirectory directory;
};

TEST_P(LeftOverSizeTest, TitleShowsAtTheTerminalsOwnSize) {
    PtyProcess program(ABACORA_BINARY, {}, 25, 80, "xterm-256color", directory.path(), GetParam());
    EXPECT_TRUE(program.read_until(title_line)) << program.output();
    EXPECT_EQ(program.output().find(notice_line), std::string::npos) << program.output();
    program.type("4");
    EXPECT_TRUE(ended_with(program.wait_for_end(), 0));
}

// Named by the settings' letters and digits: "COLUMNS10LINES5".
std::string settings_name(const ::testing::TestParamInfo<std::vector<std::string>>& param) {
    std::string name;
    for (const std::string& setting : param.param)
        for (const char c : setting)
            if (std::isalnum(static_cast<unsigned char>(c))) name += c;
    return name;
}

INSTANTIATE_TEST_SUITE_P(Environments, LeftOverSizeTest,
                         ::testing::Values(std::vector<std::string>{"COLUMNS=10", "LINES=5"},
                                           std::vector<std::string>{"LINES=99999"}),
                         settings_name);

struct GrowthCase {
    int rows;
    int columns;
    const char* request;
    int grown_rows;
    int grown_columns;
    const char* restore;
};

void PrintTo(const GrowthCase& c, std::ostream* out) { *out << c.columns << " x " << c.rows; }

class GrowthTest : public ::testing::TestWithParam<GrowthCase> {
protected:
    TemporaryDirectory directory;
};

// No side is made smaller: a wide terminal keeps its width, a tall one its
// height.
TEST_P(GrowthTest, SmallTerminalIsAskedToGrowAndGetsItsSizeBackAtTheEnd) {
    const GrowthCase& c = GetParam();
    PtyProcess program(ABACORA_BINARY, {}, c.rows, c.columns, "xterm-256color", directory.path(),
                       outside_multiplexers);
    ASSERT_TRUE(program.read_until(c.request)) << program.output();
    EXPECT_FALSE(contains(program.output(), title_line));
    program.resize(c.grown_rows, c.grown_columns);
    ASSERT_TRUE(program.read_until(title_line)) << program.output();
    program.forget_output();
    program.type("4");
    EXPECT_TRUE(ended_with(program.wait_for_end(), 0));
    program.read_rest();
    EXPECT_TRUE(program.output().ends_with(c.restore)) << program.output();
}

INSTANTIATE_TEST_SUITE_P(Sizes, GrowthTest,
                         ::testing::Values(GrowthCase{24, 80, "\x1b[8;25;80t", 25, 80, "\x1b[8;24;80t"},
                                           GrowthCase{20, 100, "\x1b[8;25;100t", 25, 100, "\x1b[8;20;100t"},
                                           GrowthCase{30, 70, "\x1b[8;30;80t", 30, 80, "\x1b[8;30;70t"}),
                         [](const ::testing::TestParamInfo<GrowthCase>& param) {
                             return std::to_string(param.param.columns) + "x" + std::to_string(param.param.rows);
                         });

class GrownTerminalEndTest : public ::testing::TestWithParam<int> {
protected:
    TemporaryDirectory directory;
};

// SIGTERM ends the program the ordinary way, SIGUSR1 through the emergency
// restore.
TEST_P(GrownTerminalEndTest, SignalThatEndsTheProgramGivesTheOldSizeBack) {
    PtyProcess program(ABACORA_BINARY, {}, 24, 80, "xterm-256color", directory.path(), outside_multiplexers);
    ASSERT_TRUE(program.read_until("\x1b[8;25;80t")) << program.output();
    program.resize(25, 80);
    ASSERT_TRUE(program.read_until(title_line)) << program.output();
    program.forget_output();
    program.send_signal(GetParam());
    ASSERT_TRUE(program.wait_for_end());
    program.read_rest();
    EXPECT_TRUE(contains(program.output(), "\x1b[8;24;80t")) << program.output();
}

INSTANTIATE_TEST_SUITE_P(Signals, GrownTerminalEndTest, ::testing::Values(SIGTERM, SIGUSR1),
                         [](const ::testing::TestParamInfo<int>& param) { return sigabbrev_np(param.param); });

TEST(RefusingTerminalTest, NoticeTellsHowToGrowAndTheSizeIsLeftAlone) {
    TemporaryDirectory directory;
    PtyProcess program(ABACORA_BINARY, {}, 24, 80, "xterm-256color", directory.path(), outside_multiplexers);
    ASSERT_TRUE(program.read_until("or make its font smaller.")) << program.output();
    EXPECT_TRUE(contains(program.output(), "This one is 80 x 24."));
    EXPECT_TRUE(contains(program.output(), "Drag a corner of its window"));
    program.forget_output();
    program.type(ctrl_c);
    EXPECT_TRUE(program.wait_for_end());
    program.read_rest();
    EXPECT_FALSE(contains(program.output(), size_request_start)) << program.output();
}

struct MultiplexerCase {
    const char* name;
    std::vector<std::string> environment;
    const char* hint;
};

void PrintTo(const MultiplexerCase& c, std::ostream* out) { *out << c.name; }

class MultiplexerTest : public ::testing::TestWithParam<MultiplexerCase> {
protected:
    TemporaryDirectory directory;
};

TEST_P(MultiplexerTest, SmallWindowIsNeverAskedToGrow) {
    const MultiplexerCase& c = GetParam();
    PtyProcess program(ABACORA_BINARY, {}, 24, 80, "xterm-256color", directory.path(), c.environment);
    ASSERT_TRUE(program.read_until(c.hint)) << program.output();
    program.type(ctrl_c);
    EXPECT_TRUE(program.wait_for_end());
    program.read_rest();
    EXPECT_FALSE(contains(program.output(), size_request_start)) << program.output();
}

INSTANTIATE_TEST_SUITE_P(
    Multiplexers, MultiplexerTest,
    ::testing::Values(MultiplexerCase{"Tmux", {"TMUX=/tmp/tmux-0/default,1234,0", "STY"},
                                      "tmux resize-window -x 80 -y 25"},
                      MultiplexerCase{"Screen", {"TMUX", "STY=1234.pts-0.host"}, "or make its font smaller."}),
    [](const ::testing::TestParamInfo<MultiplexerCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace abacora::testing
