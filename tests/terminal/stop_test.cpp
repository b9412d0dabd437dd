// A stop asked for with SIGTSTP, watched from a pseudo-terminal: the
// terminal is given back while the process is stopped, and the screen comes
// back whole when it is continued.

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <string>

#include <fcntl.h>

#include "tests/support/processes.h"
#include "tests/terminal/pty_process.h"

namespace abacora::testing {
namespace {

bool is_cooked(const termios& modes) { return (modes.c_lflag & ICANON) && (modes.c_lflag & ECHO); }

bool is_stopped(pid_t pid) {
    const auto status = status_of(pid);
    return status && status->state == 'T';
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Whether the program's standard output, an open file it may share with the
// shell, is set not to block.
bool output_does_not_block(pid_t pid) {
    std::ifstream info("/proc/" + std::to_string(pid) + "/fdinfo/1");
    for (std::string field; info >> field;)
        if (field == "flags:") {
            int flags = 0;
            info >> std::oct >> flags;
            return (flags & O_NONBLOCK) != 0;
        }
    return false;
}

TEST(StopTest, StopGivesTheTerminalBackAndContinuingDrawsTheScreenWhole) {
    TemporaryDirectory directory;
    PtyProcess program(ABACORA_BINARY, {}, 25, 80, "xterm-256color", directory.path());
    ASSERT_TRUE(program.read_until("4 = Abort to DOS.")) << program.output();
    program.type("1");
    ASSERT_TRUE(program.read_until("? "));
    program.type("12\r");
    ASSERT_TRUE(program.read_until("12.00"));

    program.forget_output();
    program.send_signal(SIGTSTP);
    ASSERT_TRUE(within(5, [&] { return is_stopped(program.pid()); })) << "not stopped";
    EXPECT_TRUE(is_cooked(program.modes()));
    EXPECT_FALSE(output_does_not_block(program.pid()));
    // The terminal's own colours, for the shell.
    EXPECT_TRUE(program.read_until("\x1b[39;49m")) << program.output();

    program.forget_output();
    program.send_signal(SIGCONT);
    ASSERT_TRUE(program.read_until("12.00")) << program.output();
    ASSERT_TRUE(within(5, [&] { return !is_cooked(program.modes()); })) << "the modes did not come back";
    const std::string redrawn = program.output();
    EXPECT_TRUE(contains(redrawn, "\x1b[2J")) << "the screen was not cleared first";
    for (const char* text : {"TALLYMAC ADDER.", "Starting Total= 0", "TOTAL", "12.00"})
        EXPECT_TRUE(contains(redrawn, text)) << text << " not drawn again";

    program.type("\x03");
    ASSERT_TRUE(program.read_until("Hit any key"));
    program.type("x");
    EXPECT_TRUE(program.wait_for_end());
}

}  // namespace
}  // namespace abacora::testing
