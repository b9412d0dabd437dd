// The print command as a process: a command that outlives the wait is let
// go, and collected when it ends, never left a zombie, however many there
// are; what it writes on standard error is read as it runs, and only its
// end is kept; once let go, its errors are still read, and thrown away.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>

#include "console/run_error.h"
#include "system/process/broken_pipe.h"
#include "system/process/end_signal.h"
#include "system/process/error_tail.h"
#include "system/process/let_go_commands.h"
#include "system/process/print_command.h"
#include "system/process/signal_wake.h"
#include "tests/support/processes.h"

namespace abacora::testing {
namespace {

std::map<pid_t, char> children() { return children_of(getpid()); }

// The command just started, while it is the only child; -1 otherwise.
pid_t only_child() {
    const std::map<pid_t, char> found = children();
    return found.size() == 1 ? found.begin()->first : -1;
}

bool wake_pending() {
    pollfd wake{signal_wake::fd(), POLLIN, 0};
    return poll(&wake, 1, 0) == 1;
}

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
    const pid_t pid = only_child();
    ASSERT_GT(pid, 0);
    EXPECT_EQ(command->feed("page\r\n"), 6u);
    EXPECT_EQ(command->finish(0.05), "") << "a command still running has no verdict";
    ASSERT_TRUE(status_of(pid));
    EXPECT_NE(status_of(pid)->state, 'Z') << "the command should still run";

    kill(pid, SIGKILL);
    // The reader of its errors ends with it.
    EXPECT_TRUE(collected_within(5, [] { return children().empty(); })) << "left a zombie, state " << children()[pid];
}

TEST(PrintCommand, EveryOneLetGoIsCollectedHoweverMany) {
    constexpr std::size_t many = 70;
    std::set<pid_t> let_go;
    for (std::size_t n = 0; n < many; ++n) {
        const std::map<pid_t, char> before = children();
        auto command = PrintCommand::start("exec sleep 30");
        ASSERT_TRUE(command);
        for (const auto& [pid, state] : children())
            if (!before.contains(pid)) let_go.insert(pid);
        ASSERT_EQ(command->finish(0), "");
    }
    ASSERT_EQ(let_go.size(), many);
    for (const pid_t pid : let_go) {
        EXPECT_NE(status_of(pid)->state, 'Z');
        kill(pid, SIGKILL);
    }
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

// What a command writes on standard error just before it ends is read after
// its end has been seen: here it has all ended before the program looks.
TEST(PrintCommand, ErrorsWrittenJustBeforeTheEndAreInTheVerdict) {
    auto command = PrintCommand::start("printf 'paper jam\\n' >&2; exit 1");
    ASSERT_TRUE(command);
    const pid_t pid = only_child();
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(within(5, [&] { return status_of(pid) && status_of(pid)->state == 'Z'; }));
    const std::string note = command->finish(5);
    EXPECT_TRUE(note.ends_with("failed with exit status 1: paper jam")) << note;
}

// A command let go that goes on writing errors, far more than a pipe holds,
// is neither ended by them (SIGPIPE) nor held up, and finishes its printout;
// the reader that throws them away ends with it.
TEST(PrintCommand, OneLetGoThatWritesErrorsStillFinishesItsPrintout) {
    const std::filesystem::path printout =
        std::filesystem::temp_directory_path() / ("abacora-printout-" + std::to_string(getpid()));
    auto command = PrintCommand::start("cat > '" + printout.string() +
                                       "' && head -c 1000000 /dev/zero >&2 && echo 'end of page' >> '" +
                                       printout.string() + "'");
    ASSERT_TRUE(command);
    EXPECT_EQ(command->feed("page\r\n"), 6u);
    EXPECT_EQ(command->finish(0), "");
    EXPECT_TRUE(collected_within(5, [] { return children().empty(); })) << "the command or its reader is held up";
    std::ifstream in(printout, std::ios::binary);
    const std::string printed{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(printed, "page\r\nend of page\n");
    std::filesystem::remove(printout);
}

// Libraries open descriptors without close-on-exec; none reaches the command.
TEST(PrintCommand, StartsWithOnlyItsThreeStreams) {
    const int not_closed_on_exec = open("/dev/null", O_RDONLY);
    ASSERT_GE(not_closed_on_exec, 0);
    auto command = PrintCommand::start("exec cat");
    close(not_closed_on_exec);
    ASSERT_TRUE(command);
    const pid_t pid = only_child();
    ASSERT_GT(pid, 0);
    // While the shell execs the command, the loader holds a library open for
    // a moment; a descriptor of the program's would stay.
    const std::set<int> three_streams{0, 1, 2};
    EXPECT_TRUE(collected_within(5, [&] { return descriptors_of(pid) == three_streams; }))
        << descriptors_of(pid).size() << " descriptors open";
    EXPECT_EQ(command->finish(5), "");
}

// The feed waits on the wake pipe too. An end asked for just before its
// wait (the handler has noted it and woken the pipe, and no signal comes
// any more) ends the feed at once, though the command reads nothing; any
// other wake is left for the wait for keys.
TEST(PrintCommand, TheFeedAnswersAnEndAskedForJustBeforeItWaits) {
    ASSERT_TRUE(signal_wake::open());
    const BrokenPipeGuard guard;  // so that a command that has ended fails the feed rather than the test
    auto reading = PrintCommand::start("cat > /dev/null");
    ASSERT_TRUE(reading);
    signal_wake::wake();
    EXPECT_EQ(reading->feed("page"), 4u);
    EXPECT_TRUE(wake_pending()) << "a wake for the wait for keys was lost";
    EXPECT_EQ(reading->finish(5), "");
    signal_wake::drain();

    auto not_reading = PrintCommand::start("exec sleep 5");
    ASSERT_TRUE(not_reading);
    const pid_t pid = only_child();
    const std::string more_than_a_pipe_holds(1024 * 1024, 'p');
    end_signal::note(SIGTERM);
    signal_wake::wake();
    EXPECT_THROW(not_reading->feed(more_than_a_pipe_holds), ProgramExit);
    end_signal::note(0);
    signal_wake::drain();
    not_reading.reset();
    kill(pid, SIGKILL);
    EXPECT_TRUE(collected_within(5, [] { return children().empty(); }));
}

// The end of a command let go wakes the wait for keys, and once the wait
// has taken the wake (and collected the command) it does not wake again.
TEST(PrintCommand, TheEndOfOneLetGoWakesTheWaitOnce) {
    auto command = PrintCommand::start("exec sleep 30");
    ASSERT_TRUE(command);
    const pid_t pid = only_child();
    ASSERT_EQ(command->finish(0), "");
    signal_wake::drain();
    kill(pid, SIGKILL);
    EXPECT_TRUE(within(5, wake_pending)) << "its end did not wake the wait";
    ASSERT_TRUE(collected_within(5, [] { return children().empty(); }));
    signal_wake::drain();
    EXPECT_FALSE(wake_pending());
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
