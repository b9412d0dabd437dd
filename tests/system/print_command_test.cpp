// The print command as a process: a command that outlives the wait is let
// go, and collected when it ends, never left a zombie, however many there
// are; what it writes on standard error is read as it runs, and only its
// end is kept.

#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "system/process/error_tail.h"
#include "system/process/let_go_commands.h"
#include "system/process/print_command.h"
#include "tests/support/processes.h"

namespace abacora::testing {
namespace {

std::map<pid_t, char> children() { return children_of(getpid()); }

// Polls as the terminal's wait does when a child has ended.
template <class Condition>
bool collected_within(double seconds, Condition done) {
    return within(seconds, [&] {
        let_go_commands::collect();
        return done();
    });
}

TEST(PrintCommand, OneThatOutlivesTheWaitIsLetGoAndCollectedWhenItEnds) {
    auto command = PrintCommand::start("exec sleep 30");
    ASSERT_TRUE(command);
    EXPECT_EQ(command->feed("page\r\n"), 6u);
    EXPECT_EQ(command->finish(0.05), "") << "a command still running has no verdict";
    const std::map<pid_t, char> running = children();
    ASSERT_EQ(running.size(), 1u) << "the command should still run";
    const auto [pid, state] = *running.begin();
    EXPECT_NE(state, 'Z');

    kill(pid, SIGKILL);
    EXPECT_TRUE(collected_within(5, [pid = pid] { return !children().contains(pid); }))
        << "left a zombie, state " << children()[pid];
}

TEST(PrintCommand, EveryOneLetGoIsCollectedHoweverMany) {
    constexpr std::size_t many = 70;
    for (std::size_t n = 0; n < many; ++n) {
        auto command = PrintCommand::start("exec sleep 30");
        ASSERT_TRUE(command);
        ASSERT_EQ(command->finish(0), "");
    }
    const std::map<pid_t, char> let_go = children();
    ASSERT_EQ(let_go.size(), many);
    for (const auto& [pid, state] : let_go) kill(pid, SIGKILL);
    EXPECT_TRUE(collected_within(5, [] { return children().empty(); })) << children().size() << " left";
}

TEST(PrintCommand, AChildThatIsNoPrintCommandIsNeverCollected) {
    auto command = PrintCommand::start("exec sleep 30");
    ASSERT_TRUE(command);
    EXPECT_EQ(command->finish(0), "");  // let go: the program now collects children
    char program[] = "true";
    char* arguments[] = {program, nullptr};
    pid_t other = -1;
    ASSERT_EQ(posix_spawnp(&other, "true", nullptr, nullptr, arguments, nullptr), 0);
    ASSERT_TRUE(within(5, [&] { return status_of(other) && status_of(other)->state == 'Z'; }));
    let_go_commands::collect();
    EXPECT_EQ(waitpid(other, nullptr, WNOHANG), other) << "collected by the print commands";
    for (const auto& [pid, state] : children()) kill(pid, SIGKILL);
    EXPECT_TRUE(collected_within(5, [] { return children().empty(); }));
}

TEST(PrintCommand, OneThatEndsInTimeGivesItsVerdict) {
    auto succeeding = PrintCommand::start("cat > /dev/null");
    ASSERT_TRUE(succeeding);
    EXPECT_EQ(succeeding->feed("page"), 4u);
    EXPECT_EQ(succeeding->finish(5), "");

    auto failing = PrintCommand::start("cat > /dev/null; printf 'one\\n\\033[2Jtwo\\177\\n\\n' >&2; kill -9 $$");
    ASSERT_TRUE(failing);
    EXPECT_EQ(failing->finish(5),
              "abacora: the print command \"cat > /dev/null; printf 'one\\n\\033[2Jtwo\\177\\n\\n' >&2; kill -9 $$\" "
              "was ended by signal 9: ?[2Jtwo?");
    EXPECT_TRUE(children().empty());
}

// Standard error is read while the command is fed and while it is waited
// for: a command that echoes its input there does not hold up the feeding,
// and ten million bytes more, far beyond what the pipe and the program keep,
// do not hold up its end. (`timeout` makes a feed that is held up fail
// rather than wait for ever.)
TEST(PrintCommand, ErrorsFarBeyondWhatIsKeptStillGiveTheLastLine) {
    auto command = PrintCommand::start(
        "timeout 5 cat >&2; head -c 10000000 /dev/zero | tr '\\0' x >&2; printf '\\nlast line\\n' >&2; exit 1");
    ASSERT_TRUE(command);
    const std::string page(1024 * 1024, 'p');
    EXPECT_EQ(command->feed(page), page.size());
    const std::string note = command->finish(10);
    EXPECT_TRUE(note.ends_with("failed with exit status 1: last line")) << note.substr(0, 200);
}

// A command that goes on writing errors after it is let go cannot fill the
// program's memory, nor the pipe's: its writes fail.
TEST(PrintCommand, ErrorsOfACommandLetGoAreRefused) {
    const std::filesystem::path mark =
        std::filesystem::temp_directory_path() / ("abacora-refused-" + std::to_string(getpid()));
    auto command = PrintCommand::start("trap '' PIPE; cat > /dev/null; while echo more >&2; do :; done; echo refused > '" +
                                       mark.string() + "'");
    ASSERT_TRUE(command);
    EXPECT_EQ(command->finish(0.05), "");
    EXPECT_TRUE(collected_within(5, [&] {
        std::ifstream in(mark);
        std::string word;
        return (in >> word) && word == "refused";
    })) << "the command still writes its errors";
    EXPECT_TRUE(collected_within(5, [] { return children().empty(); }));
    std::filesystem::remove(mark);
}

TEST(ErrorTail, KeepsOnlyTheLastBytesAndGivesTheLastLine) {
    ErrorTail tail;
    tail.add("first line\n");
    const std::string block(10000, 'x');
    for (int n = 0; n < 1000; ++n) {
        tail.add(block);
        ASSERT_LE(tail.kept().size(), ErrorTail::most_kept);
    }
    tail.add(std::string(100000, 'y'));  // more than is kept, at once
    tail.add("\nlp: no such queue\n \n");
    EXPECT_EQ(tail.kept().size(), ErrorTail::most_kept);
    EXPECT_TRUE(tail.kept().ends_with("yy\nlp: no such queue\n \n"));
    EXPECT_EQ(tail.last_line(), "lp: no such queue");
}

TEST(ErrorTail, ShowsAtMost200CharactersOfTheLastLine) {
    ErrorTail tail;
    EXPECT_EQ(tail.last_line(), "");
    tail.add(std::string(300, 'e') + "\r\n");
    EXPECT_EQ(tail.last_line(), std::string(200, 'e'));
}

}  // namespace
}  // namespace abacora::testing
