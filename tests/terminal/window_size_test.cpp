// The terminal's size as the program takes it, on pseudo-terminals whose
// size the test sets: always the terminal's own.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <sys/wait.h>

#include "tests/terminal/pty_process.h"

namespace abacora::testing {
namespace {

const std::string title_line = "4 = Abort to DOS.";
const std::string notice_line = "This one is";

bool ended_with(const std::optional<int>& status, int code) {
    return status && WIFEXITED(*status) && WEXITSTATUS(*status) == code;
}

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

INSTANTIATE_TEST_SUITE_P(Environments, LeftOverSizeTest,
                         ::testing::Values(std::vector<std::string>{"COLUMNS=10", "LINES=5"},
                                           std::vector<std::string>{"LINES=99999"}));

}  // namespace
}  // namespace abacora::testing
