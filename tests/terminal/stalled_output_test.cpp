// A terminal that takes no more output never holds the program: one signal
// that asks for the end ends it within a second, whether its screen goes
// into a pipe that nobody reads or to a terminal whose output is stopped;
// and the descriptor that the program made non-blocking is blocking again
// for the shell afterwards, however the program ended.

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include "tests/support/processes.h"
#include "tests/terminal/pty_process.h"

namespace abacora::testing {
namespace {

constexpr long write_call = 1;  // x86-64
constexpr long poll_call = 7;
constexpr int smallest_pipe = 4096;
const std::string title_line = "4 = Abort to DOS.";

bool is_cooked(const termios& modes) { return (modes.c_lflag & ICANON) && (modes.c_lflag & ECHO); }

bool ended_by(const std::optional<int>& status, int signal) {
    return status && WIFSIGNALED(*status) && WTERMSIG(*status) == signal;
}

// Asleep in the write of its output, or in the wait for the output to take
// more: the program's only waits that are neither for keys nor short.
bool waits_for_its_output(pid_t pid) {
    const auto status = status_of(pid);
    const long call = system_call_of(pid);
    return status && status->state == 'S' && (call == write_call || call == poll_call);
}

std::string signal_name(const ::testing::TestParamInfo<int>& param) { return sigabbrev_np(param.param); }

class StalledOutputTest : public ::testing::TestWithParam<int> {
protected:
    std::string path(const std::string& name) const { return directory.path() + "/" + name; }

    // Has the program draw a screen, which its output cannot take, and asks
    // for the end with the test's signal.
    void end_while_output_waits(PtyProcess& program) {
        const long long read_before = bytes_read_by(program.pid());
        program.type("1");  // the recall adder's screen
        const auto key_taken_and_output_waits = [&] {
            return bytes_read_by(program.pid()) > read_before && waits_for_its_output(program.pid());
        };
        EXPECT_TRUE(within(5, key_taken_and_output_waits));
        program.send_signal(GetParam());
        EXPECT_TRUE(ended_by(program.wait_for_end(1), GetParam())) << "still running a second after the signal";
        EXPECT_TRUE(is_cooked(program.modes()));
    }

    void end_with_output_stopped(PtyProcess& program) {
        const int terminal = open(program.terminal_name().c_str(), O_RDWR | O_NOCTTY);
        ASSERT_GE(terminal, 0);
        // What Ctrl+S does on a terminal with flow control.
        ASSERT_EQ(tcflow(terminal, TCOOFF), 0);
        end_while_output_waits(program);
        close(terminal);
    }

    void stop_and_continue(PtyProcess& program) {
        program.send_signal(SIGTSTP);
        ASSERT_TRUE(within(5, [&] { return status_of(program.pid()) && status_of(program.pid())->state == 'T'; }));
        program.send_signal(SIGCONT);
    }

    TemporaryDirectory directory;
};

TEST_P(StalledOutputTest, OneSignalEndsTheProgramWhoseOutputPipeIsFull) {
    ASSERT_EQ(mkfifo(path("screen").c_str(), 0600), 0);
    const int reader = open(path("screen").c_str(), O_RDONLY | O_NONBLOCK);
    const int filler = open(path("screen").c_str(), O_WRONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    ASSERT_GE(filler, 0);
    ASSERT_EQ(fcntl(reader, F_SETPIPE_SZ, smallest_pipe), smallest_pipe);
    const std::string block(smallest_pipe, 'x');
    while (write(filler, block.data(), block.size()) > 0) {
    }
    // `abacora > screen`: the screen goes into the full pipe, the keys come
    // from the terminal.
    PtyProcess program("/bin/sh", {"-c", "exec '" + std::string(ABACORA_BINARY) + "' > screen"}, 25, 80,
                       "xterm-256color", directory.path());
    ASSERT_TRUE(within(5, [&] { return waits_for_its_output(program.pid()); })) << "the output never filled";
    program.send_signal(GetParam());
    EXPECT_TRUE(ended_by(program.wait_for_end(1), GetParam())) << "still running a second after the signal";
    EXPECT_TRUE(is_cooked(program.modes()));
    close(filler);
    close(reader);
}

TEST_P(StalledOutputTest, OneSignalEndsTheProgramOnATerminalWhoseOutputIsStopped) {
    PtyProcess program(ABACORA_BINARY, {}, 25, 80, "xterm-256color", directory.path());
    ASSERT_TRUE(program.read_until(title_line)) << program.output();
    end_with_output_stopped(program);
}

// The stop gives the shell its blocking terminal back; continuing must take
// the flag again, or the next stall holds the program.
TEST_P(StalledOutputTest, OneSignalEndsTheProgramOnAStoppedTerminalAfterAStopAndContinue) {
    PtyProcess program(ABACORA_BINARY, {}, 25, 80, "xterm-256color", directory.path());
    ASSERT_TRUE(program.read_until(title_line)) << program.output();
    program.forget_output();
    stop_and_continue(program);
    ASSERT_TRUE(program.read_until(title_line)) << "not drawn again: " << program.output();
    end_with_output_stopped(program);
}

// `abacora > screen`: the pipe is an open file that the program shares with
// the shell, so the stop gives it back blocking, and continuing must make it
// non-blocking again.
TEST_P(StalledOutputTest, OneSignalEndsTheProgramWhoseOutputPipeFillsAfterAStopAndContinue) {
    ASSERT_EQ(mkfifo(path("screen").c_str(), 0600), 0);
    const int reader = open(path("screen").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    ASSERT_EQ(fcntl(reader, F_SETPIPE_SZ, smallest_pipe), smallest_pipe);
    PtyProcess program("/bin/sh", {"-c", "exec '" + std::string(ABACORA_BINARY) + "' > screen"}, 25, 80,
                       "xterm-256color", directory.path());
    std::string screen;
    const auto screen_shows = [&](const std::string& text) {
        return within(5, [&] {
            char bytes[smallest_pipe];
            for (ssize_t got; (got = read(reader, bytes, sizeof bytes)) > 0;)
                screen.append(bytes, static_cast<std::size_t>(got));
            return screen.find(text) != std::string::npos;
        });
    };
    ASSERT_TRUE(screen_shows(title_line)) << screen;
    screen.clear();
    stop_and_continue(program);
    ASSERT_TRUE(screen_shows(title_line)) << "not drawn again: " << screen;
    const int filler = open(path("screen").c_str(), O_WRONLY | O_NONBLOCK);
    ASSERT_GE(filler, 0);
    const std::string block(smallest_pipe, 'x');
    while (write(filler, block.data(), block.size()) > 0) {
    }
    end_while_output_waits(program);
    close(filler);
    close(reader);
}

INSTANTIATE_TEST_SUITE_P(EndSignals, StalledOutputTest, ::testing::Values(SIGTERM, SIGHUP, SIGINT), signal_name);

TEST(EmergencyRestoreTest, NeverWaitsForATerminalWhoseOutputIsStopped) {
    // `abacora | cat`: the emergency restore writes to the terminal that the
    // keys come from, an open file that the program never made non-blocking.
    TemporaryDirectory directory;
    const std::string pipeline = "'" + std::string(ABACORA_BINARY) + "' | cat";
    PtyProcess shell("/bin/sh", {"-c", pipeline}, 25, 80, "xterm-256color", directory.path());
    ASSERT_TRUE(shell.read_until(title_line)) << shell.output();
    pid_t program = 0;
    ASSERT_TRUE(within(5, [&] {
        for (const auto& [pid, state] : children_of(shell.pid()))
            if (descriptor_of(pid, STDOUT_FILENO).starts_with("pipe:")) program = pid;
        return program != 0;
    }));
    const int terminal = open(shell.terminal_name().c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(terminal, 0);
    ASSERT_EQ(tcflow(terminal, TCOOFF), 0);
    kill(program, SIGUSR1);
    EXPECT_TRUE(within(1, [&] {
        const auto status = status_of(program);
        return !status || status->state == 'Z';
    })) << "the emergency restore waits for the terminal";
    close(terminal);
}

// How the program ends: a key typed at the title, or a signal.
struct WayOut {
    const char* name;
    const char* key;
    int signal;
};

void PrintTo(const WayOut& way, std::ostream* out) { *out << way.name; }

class SharedTerminalTest : public ::testing::TestWithParam<WayOut> {
protected:
    TemporaryDirectory directory;
};

// The shell shares the terminal's open file with the program, and reads its
// next command line from it.
TEST_P(SharedTerminalTest, TerminalIsBlockingAgainForTheShell) {
    const std::string script = "'" + std::string(ABACORA_BINARY) + "'; grep '^flags' /proc/self/fdinfo/0";
    PtyProcess shell("/bin/sh", {"-c", script}, 25, 80, "xterm-256color", directory.path());
    ASSERT_TRUE(shell.read_until(title_line)) << shell.output();
    if (GetParam().key != nullptr) {
        shell.type(GetParam().key);
    } else {
        const auto programs = children_of(shell.pid());
        ASSERT_EQ(programs.size(), 1u);
        kill(programs.begin()->first, GetParam().signal);
    }
    ASSERT_TRUE(shell.wait_for_end());
    shell.read_rest();
    const std::string& output = shell.output();
    const std::size_t flags = output.rfind("flags:");
    ASSERT_NE(flags, std::string::npos) << output;
    const long value = std::strtol(output.c_str() + flags + std::strlen("flags:"), nullptr, 8);
    EXPECT_EQ(value & O_NONBLOCK, 0) << output.substr(flags);
}

INSTANTIATE_TEST_SUITE_P(Endings, SharedTerminalTest,
                         ::testing::Values(WayOut{"Menu", "4", 0}, WayOut{"Sigterm", nullptr, SIGTERM},
                                           WayOut{"Sigusr1", nullptr, SIGUSR1}),
                         [](const ::testing::TestParamInfo<WayOut>& param) { return param.param.name; });

}  // namespace
}  // namespace abacora::testing
