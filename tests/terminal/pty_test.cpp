// The ways the program can end on a terminal, watched from a pseudo-terminal:
// the terminal's modes come back on each, and a lost terminal ends it.

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <memory>

#include <sys/wait.h>

#include "tests/terminal/pty_process.h"

namespace abacora::testing {
namespace {

bool is_cooked(const termios& modes) { return (modes.c_lflag & ICANON) && (modes.c_lflag & ECHO); }

class PtyTest : public ::testing::Test {
protected:
    std::unique_ptr<PtyProcess> start_at_title() {
        auto program = std::make_unique<PtyProcess>(ABACORA_BINARY, std::vector<std::string>{}, 25, 80,
                                                    "xterm-256color", directory.path());
        EXPECT_TRUE(program->read_until("4 = Abort to DOS.")) << program->output();
        EXPECT_FALSE(is_cooked(program->modes()));
        return program;
    }

    TemporaryDirectory directory;
};

TEST_F(PtyTest, FourEndsWithStatusZeroTheModesBackAndNoAlternateScreen) {
    auto program = start_at_title();
    program->type("4");
    const auto status = program->wait_for_end();
    ASSERT_TRUE(status);
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
    EXPECT_TRUE(is_cooked(program->modes()));
    const std::string& output = program->output();
    const auto entered = output.rfind("\x1b[?1049h");
    EXPECT_TRUE(entered == std::string::npos || output.rfind("\x1b[?1049l") > entered)
        << "left on the alternate screen";
}

TEST_F(PtyTest, LostTerminalEndsTheProgram) {
    auto program = start_at_title();
    program->hang_up();
    const auto status = program->wait_for_end();
    ASSERT_TRUE(status) << "still running after its terminal went away";
    EXPECT_TRUE(WIFEXITED(*status) || (WIFSIGNALED(*status) && WTERMSIG(*status) == SIGHUP));
}

class SignalTest : public PtyTest, public ::testing::WithParamInterface<int> {};

TEST_P(SignalTest, ModesComeBackAndTheSignalEndsTheProgram) {
    const int signal = GetParam();
    auto program = start_at_title();
    program->send_signal(signal);
    const auto status = program->wait_for_end();
    ASSERT_TRUE(status) << "still running after signal " << signal;
    EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == signal);
    EXPECT_TRUE(is_cooked(program->modes()));
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalTest, ::testing::Values(SIGTERM, SIGINT, SIGHUP, SIGSEGV, SIGABRT),
                         [](const ::testing::TestParamInfo<int>& param) { return sigabbrev_np(param.param); });

}  // namespace
}  // namespace abacora::testing
