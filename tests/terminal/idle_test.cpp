// The program waiting for a key uses no processor time, also after the
// wake-ups that a resize, a stop and a print command's end bring: each must
// be taken from the wake pipe, or every later wait returns at once and
// spins a core.

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <sstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "tests/support/processes.h"
#include "tests/terminal/pty_process.h"

namespace abacora::testing {
namespace {

// How long the idle program is watched, and the share of it that it may
// spend on a processor: a spinning wait takes all of it.
constexpr double watched_seconds = 1;
constexpr double most_processor_share = 0.05;
const std::string title_line = "4 = Abort to DOS.";

// utime + stime, in seconds: fields 14 and 15 of /proc/PID/stat, counted
// after the name, which may hold blanks.
double processor_seconds(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    std::string field;
    for (int skipped = 3; skipped < 14; ++skipped) fields >> field;
    long user = 0;
    long system = 0;
    fields >> user >> system;
    return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Watches the program for `watched_seconds`, or until it has used more than
// its share; the processor time it used.
double processor_time_while_idle(pid_t pid) {
    const double before = processor_seconds(pid);
    const auto used = [&] { return processor_seconds(pid) - before; };
    within(watched_seconds, [&] { return used() > watched_seconds * most_processor_share; });
    return used();
}

// Ends the print command, so that none is left behind if the test fails
// before the command's end.
struct CommandEnd {
    pid_t command;
    pid_t program;
    ~CommandEnd() {
        if (const auto status = status_of(command); status && status->parent == program) kill(command, SIGKILL);
    }
};

class IdleTest : public ::testing::Test {
protected:
    std::unique_ptr<PtyProcess> start(const std::vector<std::string>& environment = {}) {
        auto program = std::make_unique<PtyProcess>(ABACORA_BINARY, std::vector<std::string>{}, 25, 80,
                                                    "xterm-256color", directory.path(), environment);
        EXPECT_TRUE(program->read_until(title_line)) << program->output();
        return program;
    }

    TemporaryDirectory directory;
};

TEST_F(IdleTest, NoProcessorTimeAfterAResize) {
    auto program = start();
    program->forget_output();
    program->resize(30, 100);
    ASSERT_TRUE(program->read_until(title_line)) << "not drawn again after the resize";
    EXPECT_LE(processor_time_while_idle(program->pid()), watched_seconds * most_processor_share);
}

// The stop's wake-up, and the continue's redraw.
TEST_F(IdleTest, NoProcessorTimeAfterAStopAndContinue) {
    auto program = start();
    program->send_signal(SIGTSTP);
    ASSERT_TRUE(within(5, [&] { return status_of(program->pid()) && status_of(program->pid())->state == 'T'; }));
    program->forget_output();
    program->send_signal(SIGCONT);
    ASSERT_TRUE(program->read_until(title_line)) << "not drawn again after the continue";
    EXPECT_LE(processor_time_while_idle(program->pid()), watched_seconds * most_processor_share);
}

// The closing of the printer lets go of a command that outlives its wait;
// its end later wakes the program.
TEST_F(IdleTest, NoProcessorTimeAfterAPrintCommandHasEnded) {
    auto program = start({"ABACORA_PRINTER=|exec sleep 30"});
    program->type("2k");
    program->type("P\r");
    ASSERT_TRUE(program->read_until("S-P-R")) << program->output();
    const auto commands = children_of(program->pid());
    ASSERT_EQ(commands.size(), 1u);
    const pid_t command = commands.begin()->first;
    const CommandEnd end_of_command{command, program->pid()};
    program->forget_output();
    program->type("S");
    ASSERT_TRUE(program->read_until(title_line)) << program->output();
    kill(command, SIGTERM);
    ASSERT_TRUE(within(5, [&] { return !status_of(command); })) << "the ended command was not collected";
    EXPECT_LE(processor_time_while_idle(program->pid()), watched_seconds * most_processor_share);
}

}  // namespace
}  // namespace abacora::testing
