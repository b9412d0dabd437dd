// SIGTERM, SIGHUP and SIGINT on a terminal: the first ends the program the
// ordinary way, and a second one before the end ends it at once. The two
// ways differ in their last bytes: the ordinary ending leaves the cursor
// below the last screen, the emergency restore sends it to the terminal's
// bottom row.

#include <gtest/gtest.h>

#include <csignal>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/processes.h"
#include "tests/terminal/pty_process.h"

namespace abacora::testing {
namespace {

bool is_cooked(const termios& modes) { return (modes.c_lflag & ICANON) && (modes.c_lflag & ECHO); }

bool ended_by(const std::optional<int>& status, int signal) {
    return status && WIFSIGNALED(*status) && WTERMSIG(*status) == signal;
}

// The emergency restore's cursor move, to a row far below the last one
// (xterm's form).
const std::string emergency_cursor_move = "\x1b[10000;1H";
// Below the title screen, whose last text is on row 15.
const std::string cursor_below_title = "\x1b[16;1H";

bool stopped(pid_t pid) {
    const auto status = status_of(pid);
    return status && status->state == 'T';
}

class TerminationTest : public ::testing::Test {
protected:
    std::unique_ptr<PtyProcess> start(const std::vector<std::string>& environment = {}) {
        auto program = std::make_unique<PtyProcess>(ABACORA_BINARY, std::vector<std::string>{}, 25, 80,
                                                    "xterm-256color", directory.path(), environment);
        EXPECT_TRUE(program->read_until("4 = Abort to DOS.")) << program->output();
        return program;
    }

    TemporaryDirectory directory;
};

TEST_F(TerminationTest, FirstSigtermEndsTheOrdinaryWayAndThenBySigterm) {
    auto program = start();
    program->forget_output();
    program->send_signal(SIGTERM);
    const auto status = program->wait_for_end();
    program->read_rest();
    EXPECT_TRUE(ended_by(status, SIGTERM));
    EXPECT_TRUE(is_cooked(program->modes()));
    EXPECT_TRUE(program->output().ends_with(cursor_below_title)) << program->output();
    EXPECT_EQ(program->output().find(emergency_cursor_move), std::string::npos) << "ended in an emergency";
}

// The program is in its ending, waiting for the print command, when two
// signals come at once: one is noted as the first, the other ends the
// program there.
TEST_F(TerminationTest, SecondSignalDuringTheEndingEndsAtOnceAfterTheEmergencyRestore) {
    auto program = start({"ABACORA_PRINTER=|exec sleep 30"});
    program->type("2k");
    program->type("P\r");
    ASSERT_TRUE(program->read_until("S-P-R"));
    const std::map<pid_t, char> commands = children_of(program->pid());
    ASSERT_EQ(commands.size(), 1u);
    const pid_t command = commands.begin()->first;
    const std::string command_input = descriptor_of(command, STDIN_FILENO);

    program->type("\x03");
    ASSERT_TRUE(program->read_until("Hit any key to return to system"));
    program->type("k");
    // The ending waits for the command once it has closed the command's
    // input.
    ASSERT_TRUE(within(5, [&] { return !holds(program->pid(), command_input); }));
    program->forget_output();
    program->send_signal(SIGSTOP);
    ASSERT_TRUE(within(5, [&] { return stopped(program->pid()); }));
    program->send_signal(SIGTERM);
    program->send_signal(SIGHUP);
    program->send_signal(SIGCONT);

    const auto status = program->wait_for_end();
    program->read_rest();
    kill(command, SIGKILL);
    EXPECT_TRUE(ended_by(status, SIGTERM) || ended_by(status, SIGHUP));
    EXPECT_TRUE(is_cooked(program->modes()));
    EXPECT_TRUE(program->output().ends_with(emergency_cursor_move)) << program->output();
}

}  // namespace
}  // namespace abacora::testing
