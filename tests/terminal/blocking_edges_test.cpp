// What could make the built program wait for ever or write over its own
// screen, run on a pseudo-terminal: a data file or printer that is a FIFO,
// a printer that takes no more, and print commands that fail, take long or
// talk. Every wait here is for the program or a command and is bounded.

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "tests/support/processes.h"
#include "tests/terminal/pty_process.h"

namespace abacora::testing {
namespace {

// A full-screen program turns line input and echo off, so finding both on after the end shows that
// the terminal was put back.
bool is_cooked(const termios& modes) { return (modes.c_lflag & ICANON) && (modes.c_lflag & ECHO); }

bool ended_by(const std::optional<int>& status, int signal) {
    return status && WIFSIGNALED(*status) && WTERMSIG(*status) == signal;
}

bool ended_with(const std::optional<int>& status, int code) {
    return status && WIFEXITED(*status) && WEXITSTATUS(*status) == code;
}

constexpr long write_call = 1;  // x86-64

const std::string fault_message = "########## ACTIVATE THE PRINTER #########";
const std::string title_line = "4 = Abort to DOS.";

class BlockingEdgesTest : public ::testing::Test {
protected:
    // `printer` is a path or, after a leading bar, a shell command that gets the printout on its
    // input. ASSERT would not compile here, as it returns without a value, so the program is
    // handed back even when the title never showed.
    std::unique_ptr<PtyProcess> start(const std::string& printer) {
        auto program = std::make_unique<PtyProcess>(ABACORA_BINARY, std::vector<std::string>{}, 25, 80,
                                                    "xterm-256color", directory.path(),
                                                    std::vector<std::string>{"ABACORA_PRINTER=" + printer});
        EXPECT_TRUE(program->read_until(title_line)) << program->output();
        return program;
    }

    // The column adder's sheet, "P" at its first cell: the total, the
    // printout of the header row, and the sheet menu.
    static void print_a_sheet(PtyProcess& program) {
        program.type("2");
        program.type("k");
        program.type("P\r");
    }

    std::string path(const std::string& name) const { return directory.path() + "/" + name; }

    // As a fixture member it outlives the program, a local of each test body, so the program's
    // files stay until it is gone.
    TemporaryDirectory directory;
};

TEST_F(BlockingEdgesTest, DataFileThatIsAFifoIsRefusedAtOnce) {
    ASSERT_EQ(mkfifo(path("PIPE.DAT").c_str(), 0600), 0);
    auto program = start(path("paper"));
    program->type("3");
    program->type("2\r");     // load
    program->type("PIPE\r");  // a FIFO that nobody writes
    // An ordinary open of a FIFO for reading blocks until someone opens it for writing, and this
    // wait would then run out.
    EXPECT_TRUE(program->read_until("LINE  7200")) << program->output();
    EXPECT_NE(program->output().find("*** ERROR  75"), std::string::npos);
    EXPECT_TRUE(ended_with(program->wait_for_end(), 0));
}

TEST_F(BlockingEdgesTest, PrinterFifoWithoutAReaderIsADeviceFault) {
    ASSERT_EQ(mkfifo(path("lp").c_str(), 0600), 0);
    auto program = start(path("lp"));
    print_a_sheet(*program);
    // Without a reader a blocking open for writing would hang, while one with O_NONBLOCK fails at
    // once with ENXIO.
    EXPECT_TRUE(program->read_until(fault_message)) << program->output();
    program->type("k");
    EXPECT_TRUE(program->read_until("S-P-R"));
}

TEST_F(BlockingEdgesTest, PrinterFifoWithAReaderIsAPrinter) {
    ASSERT_EQ(mkfifo(path("lp").c_str(), 0600), 0);
    // The reader must exist before the program opens the FIFO. O_NONBLOCK lets this open succeed
    // with no writer yet and keeps the read below from hanging.
    const int reader = open(path("lp").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    auto program = start(path("lp"));
    print_a_sheet(*program);
    ASSERT_TRUE(program->read_until("S-P-R"));
    char bytes[512];
    // Once the prompt shows, the printout lies in the FIFO's buffer, so one read takes it. A
    // result of 0 or -1 must stop the test before the cast to size_t.
    const ssize_t got = read(reader, bytes, sizeof bytes);
    close(reader);
    ASSERT_GT(got, 0);
    const std::string printed(bytes, static_cast<std::size_t>(got));
    EXPECT_TRUE(printed.starts_with("\r\n\r\n    Total= 0 ")) << printed;
    EXPECT_TRUE(printed.ends_with("\f\r\n"));
}

TEST_F(BlockingEdgesTest, OneSigtermEndsAWriteToAPrinterThatTakesNoMore) {
    ASSERT_EQ(mkfifo(path("lp").c_str(), 0600), 0);
    const int reader = open(path("lp").c_str(), O_RDONLY | O_NONBLOCK);
    const int filler = open(path("lp").c_str(), O_WRONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    ASSERT_GE(filler, 0);
    const std::string block(4096, 'x');
    // Fills the FIFO until a write fails with EAGAIN. At 4096 bytes, Linux's PIPE_BUF, a block
    // goes in whole or not at all, so a pipe of 64 KiB takes 16 of them and has no byte left for
    // the program.
    while (write(filler, block.data(), block.size()) > 0) {
    }
    auto program = start(path("lp"));
    print_a_sheet(*program);
    // The signal has to find the program already stuck in its write; sent sooner, it would not
    // test the blocked printer.
    ASSERT_TRUE(within(5, [&] { return system_call_of(program->pid()) == write_call; }))
        << "the printout never blocked";
    program->send_signal(SIGTERM);
    const auto status = program->wait_for_end();
    // Closed only after the end: without its reader the pipe would break and free the blocked
    // write by itself.
    close(filler);
    close(reader);
    EXPECT_TRUE(ended_by(status, SIGTERM));
    EXPECT_TRUE(is_cooked(program->modes()));
}

TEST_F(BlockingEdgesTest, OneSigtermEndsTheWaitForAPrintCommand) {
    // exec puts sleep in the shell's place, leaving a single child that never reads its input.
    auto program = start("|exec sleep 30");
    print_a_sheet(*program);
    ASSERT_TRUE(program->read_until("S-P-R"));
    const std::map<pid_t, char> commands = children_of(program->pid());
    ASSERT_EQ(commands.size(), 1u);
    const std::string command_input = descriptor_of(commands.begin()->first, STDIN_FILENO);
    program->type("S");  // the restart closes the printer and waits for the command
    // The program waits for the command once it has closed the command's input.
    ASSERT_TRUE(within(5, [&] { return !holds(program->pid(), command_input); }));
    program->send_signal(SIGTERM);
    // A bound of 1 against a sleep of 30 shows that the signal, not the command, ended the wait.
    EXPECT_TRUE(ended_by(program->wait_for_end(1), SIGTERM));
    EXPECT_TRUE(is_cooked(program->modes()));
}

TEST_F(BlockingEdgesTest, FailingPrintCommandIsRecoveredAndTellsWhyAfterTheEnd) {
    // cat takes the whole printout first, so the command fails by its exit status and not by a
    // broken pipe.
    auto program = start("|cat >/dev/null; echo 'lp: The printer or class does not exist.' >&2; exit 1");
    print_a_sheet(*program);
    ASSERT_TRUE(program->read_until("S-P-R"));
    program->type("S");
    EXPECT_TRUE(program->read_until(fault_message)) << program->output();
    EXPECT_TRUE(program->read_until("PRESS A KEY TO CONTINUE."));
    // start() has already read a title line, and the wait below must not find that old one.
    program->forget_output();
    program->type("k");
    EXPECT_TRUE(program->read_until(title_line)) << "the restart goes on to the title";
    program->type("4");
    EXPECT_TRUE(ended_with(program->wait_for_end(), 0));
    program->read_rest();
    EXPECT_TRUE(program->output().ends_with(
        "abacora: the print command \"cat >/dev/null; echo 'lp: The printer or class does not exist.' >&2; "
        "exit 1\" failed with exit status 1: lp: The printer or class does not exist.\r\n"))
        << program->output();
    EXPECT_TRUE(is_cooked(program->modes()));
}

TEST_F(BlockingEdgesTest, SlowPrintCommandIsLetGoAndCollectedWithoutAZombie) {
    auto program = start("|cat >/dev/null; exec sleep 30");
    print_a_sheet(*program);
    ASSERT_TRUE(program->read_until("S-P-R"));
    const std::map<pid_t, char> commands = children_of(program->pid());
    ASSERT_EQ(commands.size(), 1u);
    const pid_t command = commands.begin()->first;
    program->forget_output();
    program->type("S");
    EXPECT_TRUE(program->read_until(title_line, 10)) << "the screen froze with the print command";
    ASSERT_TRUE(status_of(command));
    EXPECT_NE(status_of(command)->state, 'Z') << "the command should still run on its own";
    kill(command, SIGKILL);
    // The reader of its errors ends with it.
    EXPECT_TRUE(within(5, [&] { return children_of(program->pid()).empty(); })) << "left as a zombie";
    program->type("4");
    EXPECT_TRUE(ended_with(program->wait_for_end(), 0));
    program->read_rest();
    EXPECT_EQ(program->output().find("abacora: the print command"), std::string::npos)
        << "a command let go has no status to report";
}

// Under a file-size limit (ulimit -f) a printer file that has reached it
// takes no more: a device fault, and the program goes on, rather than the
// end of the program by SIGXFSZ.
TEST_F(BlockingEdgesTest, PrinterFileAtTheFileSizeLimitIsADeviceFault) {
    const std::string paper = path("paper");
    const std::string printed_before(4096, 'x');  // beyond a limit of one block, of 512 or 1024 bytes
    std::ofstream(paper, std::ios::binary) << printed_before;
    PtyProcess program("/bin/sh", {"-c", "ulimit -f 1 && exec \"$0\"", ABACORA_BINARY}, 25, 80, "xterm-256color",
                       directory.path(), {"ABACORA_PRINTER=" + paper});
    ASSERT_TRUE(program.read_until(title_line)) << program.output();
    print_a_sheet(program);
    EXPECT_TRUE(program.read_until(fault_message)) << program.output();
    program.type("k");
    EXPECT_TRUE(program.read_until("S-P-R"));
    EXPECT_EQ(std::filesystem::file_size(paper), printed_before.size());
}

TEST_F(BlockingEdgesTest, PrintCommandOutputNeverReachesTheScreen) {
    auto program = start("|echo 'request id is PDF-2 (0 file(s))'; echo 'lp: warning' >&2; cat >/dev/null");
    print_a_sheet(*program);
    ASSERT_TRUE(program->read_until("S-P-R"));
    program->type("S");
    EXPECT_TRUE(program->read_until(title_line));
    program->type("4");
    EXPECT_TRUE(ended_with(program->wait_for_end(), 0));
    program->read_rest();
    // No output was forgotten, so a leak at any point since the start is found. The command ends
    // with cat's status, not a failure, so its warning has no report to appear in.
    EXPECT_EQ(program->output().find("request id"), std::string::npos);
    EXPECT_EQ(program->output().find("lp: warning"), std::string::npos);
}

}  // namespace
}  // namespace abacora::testing
