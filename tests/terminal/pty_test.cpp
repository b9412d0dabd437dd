// The ways the program can end on a terminal, watched from a pseudo-terminal:
// the terminal's modes come back on each, and a lost terminal ends it.

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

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
    const auto left = output.rfind("\x1b[?1049l");
    EXPECT_TRUE(entered == std::string::npos || (left != std::string::npos && left > entered))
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

// The signals that end the program the ordinary way, and every other one
// whose default action ends a process but SIGXFSZ, which the program ignores.
INSTANTIATE_TEST_SUITE_P(Signals, SignalTest,
                         ::testing::Values(SIGTERM, SIGINT, SIGHUP, SIGSEGV, SIGABRT, SIGQUIT, SIGPIPE, SIGUSR1,
                                           SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGIO, SIGSYS,
                                           SIGTRAP, SIGBUS, SIGFPE, SIGILL, SIGSTKFLT, SIGPWR, SIGRTMIN + 1),
                         [](const ::testing::TestParamInfo<int>& param) {
                             return param.param >= SIGRTMIN ? std::string("RTMIN1")
                                                            : std::string(sigabbrev_np(param.param));
                         });

TEST_F(PtyTest, OutputIntoAPipeThatCloses) {
    // `abacora | head -c 1500 >/dev/null`: the screen goes into the pipe, the
    // modes are those of the terminal that the keys come from, and once the
    // pipe has gone the next screen update ends the program by SIGPIPE.
    const std::string pipeline = "'" + std::string(ABACORA_BINARY) + "' | head -c 1500 >/dev/null";
    PtyProcess shell("/bin/sh", {"-c", pipeline}, 25, 80, "xterm-256color", directory.path());
    std::optional<int> status;
    shell.type("1");
    for (int line = 0; line < 100 && !(status = shell.wait_for_end(0.05)); ++line) shell.type("123\r");
    ASSERT_TRUE(status) << "the program still runs after its output pipe closed";
    EXPECT_TRUE(is_cooked(shell.modes()));
}

TEST_F(PtyTest, TerminalThatCannotPlaceTheCursorIsRefusedUntouched) {
    PtyProcess program(ABACORA_BINARY, {}, 25, 80, "dumb", directory.path());
    const auto status = program.wait_for_end();
    ASSERT_TRUE(status);
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 1);
    program.read_rest();
    EXPECT_EQ(program.output(), "abacora: the terminal type \"dumb\" cannot place the cursor and clear the screen\r\n");
    EXPECT_TRUE(is_cooked(program.modes()));
}

}  // namespace
}  // namespace abacora::testing
