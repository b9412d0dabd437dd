// The print command as a process: a command that outlives the wait is let
// go, and collected when it ends, never left a zombie.

#include <gtest/gtest.h>

#include <dirent.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>

#include "console/print_command.h"

namespace abacora {
namespace {

// The children of this process and the state letter of each (R, S, Z...),
// as /proc shows them.
std::map<pid_t, char> children() {
    std::map<pid_t, char> found;
    DIR* proc = opendir("/proc");
    if (proc == nullptr) return found;
    while (const dirent* entry = readdir(proc)) {
        const pid_t pid = static_cast<pid_t>(std::atoi(entry->d_name));
        if (pid <= 0) continue;
        std::ifstream stat("/proc/" + std::string(entry->d_name) + "/stat");
        std::string line;
        std::getline(stat, line);
        // pid (name) state ppid ...: the name may hold blanks, so read after its ')'.
        const std::size_t after_name = line.rfind(')');
        if (after_name == std::string::npos) continue;
        char state = 0;
        pid_t parent = 0;
        std::istringstream rest(line.substr(after_name + 1));
        rest >> state >> parent;
        if (parent == getpid()) found[pid] = state;
    }
    closedir(proc);
    return found;
}

// Polls, for at most five seconds, until `done` holds.
template <class Condition>
bool within_seconds(Condition done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done()) {
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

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
    EXPECT_TRUE(within_seconds([pid = pid] { return !children().contains(pid); }))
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
