// The print command as a process: a command that outlives the wait is let
// go, and collected when it ends, never left a zombie.

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <map>
#include <string>

#include "console/system/print_command.h"
#include "tests/support/processes.h"

namespace abacora {
namespace {

using testing::children_of;
using testing::within;

std::map<pid_t, char> children() { return children_of(getpid()); }

TEST(PrintCommand, OneThatOutlivesTheWaitIsLetGoAndCollectedWhenItEnds) {
    auto command = PrintCommand::start("exec sleep 30");
    ASSERT_TRUE(command);
    EXPECT_TRUE(command->feed("page\r\n"));
    EXPECT_EQ(command->finish(0.05), "") << "a command still running has no verdict";
    const std::map<pid_t, char> running = children();
    ASSERT_EQ(running.size(), 1u) << "the command should still run";
    const auto [pid, state] = *running.begin();
    EXPECT_NE(state, 'Z');

    kill(pid, SIGKILL);
    EXPECT_TRUE(within(5, [pid = pid] { return !children().contains(pid); }))
        << "left a zombie, state " << children()[pid];
}

TEST(PrintCommand, OneThatEndsInTimeGivesItsVerdict) {
    auto succeeding = PrintCommand::start("cat > /dev/null");
    ASSERT_TRUE(succeeding);
    EXPECT_TRUE(succeeding->feed("page"));
    EXPECT_EQ(succeeding->finish(5), "");

    auto failing = PrintCommand::start("cat > /dev/null; printf 'one\\n\\033[2Jtwo\\n\\n' >&2; kill -9 $$");
    ASSERT_TRUE(failing);
    EXPECT_EQ(failing->finish(5),
              "abacora: the print command \"cat > /dev/null; printf 'one\\n\\033[2Jtwo\\n\\n' >&2; kill -9 $$\" "
              "was ended by signal 9: ?[2Jtwo");
    EXPECT_TRUE(children().empty());
}

}  // namespace
}  // namespace abacora
