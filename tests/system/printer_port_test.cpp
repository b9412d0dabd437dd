/*
 * Drives the port that ABACORA_PRINTER selects against real files, FIFOs, devices and shell
 * commands. Some tests put a Printer in front of the port, where a fault arrives as a thrown
 * RunError; others call the port directly, where a failed write is told by the result's error and
 * a failed close by false. A setting that begins with a bar is run as a command, and the others
 * are used as paths. What came out is then read back from the file or from the FIFO's reading end.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "console/printer.h"
#include "system/process/printer_port.h"
#include "console/run_error.h"

namespace abacora {
namespace {

namespace fs = std::filesystem;

// A fresh directory per test, with ABACORA_PRINTER set as the test says and
// put back afterwards.
class PrinterPortTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "abacora-printer-XXXXXX").string();
        // mkdtemp writes the name it made over the X's, so it needs a string it may change. dir_
        // is set only once that has worked: after a failure here the test body is skipped, but
        // TearDown still runs, with an empty path.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        unsetenv("ABACORA_PRINTER");
        fs::remove_all(dir_);
    }

    std::unique_ptr<PrinterPort> port_for(const std::string& setting) {
        // The 1 overwrites an earlier setting, so one test can ask for several ports in turn.
        setenv("ABACORA_PRINTER", setting.c_str(), 1);
        return printer_port_from_environment();
    }

    // Opens the file anew at each call, so it sees only what has reached the file by then. A file
    // that cannot be opened reads as empty.
    static std::string contents(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Gives 0 when the step throws nothing. An exception other than RunError passes through and
    // fails the test.
    static int fault_of(auto&& step) {
        try {
            step();
        } catch (const RunError& error) {
            return error.number;
        }
        return 0;
    }

    fs::path dir_;
};

TEST_F(PrinterPortTest, FileIsAppendedToAndEachLineIsThereAtOnce) {
    const fs::path file = dir_ / "paper.txt";
    // The temporary stream is closed at the end of this statement, so the old line is in the file
    // before the port opens it.
    std::ofstream(file) << "old\n";
    auto port = port_for(file.string());
    Printer printer(*port);
    printer.text("AB", End::line);
    EXPECT_EQ(contents(file), "old\nAB\r\n");  // written through before any close
    printer.close();
    printer.send('C');  // the next character opens the file again
    printer.close();
    EXPECT_EQ(contents(file), "old\nAB\r\nC");
}

TEST_F(PrinterPortTest, UnsetMeansPrinterPrnInTheCurrentDirectory) {
    const fs::path before = fs::current_path();
    fs::current_path(dir_);
    unsetenv("ABACORA_PRINTER");
    auto port = printer_port_from_environment();
    port->open();
    port->write("x\x0c");
    // EXPECT, not ASSERT: a failed check must still reach the next line, which puts back the
    // working directory the whole process shares.
    EXPECT_TRUE(port->close());
    fs::current_path(before);
    EXPECT_EQ(contents(dir_ / "PRINTER.PRN"), "x\x0c");
}

TEST_F(PrinterPortTest, MissingDeviceIsADeviceFaultAtTheFirstCharacter) {
    auto port = port_for("/nonexistent/dir/lp0");
    Printer printer(*port);
    EXPECT_EQ(fault_of([&] { printer.send('A'); }), err::device_fault);
    EXPECT_EQ(fault_of([&] { printer.send('A'); }), err::device_fault);
}

TEST_F(PrinterPortTest, MissingDeviceIsNeverCreatedAsAFile) {
    const std::string device = "/dev/abacora-no-such-lp" + std::to_string(getpid());
    auto port = port_for(device);
    EXPECT_EQ(fault_of([&] { port->open(); }), err::device_fault);
    EXPECT_FALSE(fs::exists(device));
}

TEST_F(PrinterPortTest, DestinationThatAppearsLaterIsOpenedOnTheRetry) {
    const fs::path file = dir_ / "later" / "lp";
    auto port = port_for(file.string());
    Printer printer(*port);
    EXPECT_EQ(fault_of([&] { printer.send('A'); }), err::device_fault);
    fs::create_directory(dir_ / "later");
    printer.send('B');
    printer.close();
    // The 'A' that met the fault is not kept for the retry; only 'B' is printed.
    EXPECT_EQ(contents(file), "B");
}

TEST_F(PrinterPortTest, FailedWriteIsADeviceFault) {
    // On Linux /dev/full opens normally and refuses each write for want of space, so the fault
    // comes from the write and not from the open.
    auto port = port_for("/dev/full");
    port->open();
    EXPECT_EQ(port->write("A").error, err::device_fault);
    EXPECT_EQ(port->write("A").error, err::device_fault);
}

TEST_F(PrinterPortTest, PipeFeedsTheCommandAndClosingWaitsForIt) {
    const fs::path file = dir_ / "piped.txt";
    auto port = port_for("|cat > '" + file.string() + "'");
    Printer printer(*port);
    printer.text("HELLO", End::line);
    printer.send(12);
    printer.close();
    EXPECT_EQ(contents(file), "HELLO\r\n\x0c");
}

TEST_F(PrinterPortTest, CommandThatStopsReadingIsADeviceFaultNotADeath) {
    auto port = port_for("|exit 0");
    port->open();
    // The command reads nothing, so once the pipe is full or the command has
    // gone a write fails with EPIPE instead of a fatal SIGPIPE.
    const std::string page(256 * 1024, 'x');
    // 262144 bytes against the 65536 a Linux pipe holds by default: the write cannot succeed by
    // filling the pipe alone.
    EXPECT_EQ(port->write(page).error, err::device_fault);
}

// After the fault the next printout starts the command again, rather than
// feeding the one that has stopped.
TEST_F(PrinterPortTest, CommandThatStopsReadingIsStartedAfreshForTheNextPrintout) {
    const fs::path file = dir_ / "paper";
    // head takes five bytes and ends, so the first run leaves "xxxxx" and breaks the pipe. "AGAIN"
    // is exactly five bytes, so the second run reads it all and ends with status 0, and >> puts it
    // after the first.
    auto port = port_for("|head -c 5 >> '" + file.string() + "'");
    Printer printer(*port);
    EXPECT_EQ(fault_of([&] { printer.text(std::string(256 * 1024, 'x'), End::line); }), err::device_fault);
    printer.text("AGAIN");
    EXPECT_EQ(fault_of([&] { printer.close(); }), 0);
    EXPECT_EQ(contents(file), "xxxxxAGAIN");
}

TEST_F(PrinterPortTest, ClosingWaitsTwoSecondsForTheCommandAndNoLonger) {
    auto within_the_wait = port_for("|sleep 1; exit 1");
    within_the_wait->open();
    EXPECT_FALSE(within_the_wait->close()) << "the failure came within the wait";

    // Half a second past the wait: the status 1 comes too late to be known, so the close succeeds
    // and leaves no note.
    auto beyond_the_wait = port_for("|sleep 2.5; exit 1");
    beyond_the_wait->open();
    EXPECT_TRUE(beyond_the_wait->close()) << "let go before it failed";
    EXPECT_EQ(beyond_the_wait->failure_notes(), "");
}

TEST_F(PrinterPortTest, FailingCommandStatusIsAFailedCloseWithItsLastErrorLine) {
    auto port = port_for("|cat > /dev/null; echo first >&2; echo 'lp: no such queue' >&2; exit 3");
    Printer printer(*port);
    printer.text("page", End::line);
    EXPECT_EQ(fault_of([&] { printer.close(); }), err::device_fault);
    EXPECT_EQ(port->failure_notes(),
              "abacora: the print command \"cat > /dev/null; echo first >&2; echo 'lp: no such queue' >&2; "
              "exit 3\" failed with exit status 3: lp: no such queue\n");
}

TEST_F(PrinterPortTest, CommandThatCannotRunIsAFailedClose) {
    auto port = port_for("|/nonexistent/print-command");
    port->open();  // nothing written: the write to a command already gone would be the fault
    EXPECT_FALSE(port->close());
    // The shell itself starts, so the open succeeds; 127 is its status for a command it cannot
    // find. The text after it is the shell's own wording and is not compared.
    EXPECT_NE(port->failure_notes().find("exit status 127: "), std::string::npos) << port->failure_notes();
}

TEST_F(PrinterPortTest, CommandOutputGoesNowhereAndItsErrorsAreKeptApart) {
    const fs::path where = dir_ / "where";
    // The command looks at its own descriptors and reports through a file. $$ stays the main
    // shell's pid inside $(...), where descriptor 1 would otherwise be the substitution's pipe.
    auto port = port_for("|cat > /dev/null; out=$(readlink /proc/$$/fd/1); errors=$(readlink /proc/$$/fd/2); "
                         "echo \"$out\" \"$errors\" > '" + where.string() + "'");
    port->open();
    port->write("page");
    EXPECT_TRUE(port->close());
    std::istringstream line(contents(where));
    std::string output, errors;
    line >> output >> errors;
    EXPECT_EQ(output, "/dev/null");
    EXPECT_TRUE(errors.starts_with("pipe:")) << errors;
    EXPECT_EQ(port->failure_notes(), "");
}

TEST_F(PrinterPortTest, FifoWithoutAReaderIsADeviceFaultAtOnce) {
    const fs::path fifo = dir_ / "lp";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    auto port = port_for(fifo.string());
    // A blocking open for writing would wait here until a reader came, and hang the test.
    EXPECT_EQ(fault_of([&] { port->open(); }), err::device_fault);
}

// A FIFO whose reader goes: the write fails, and the next printout opens the
// path again, which now names a file.
TEST_F(PrinterPortTest, PathIsOpenedAfreshForTheNextPrintoutAfterAFailedWrite) {
    const fs::path path = dir_ / "lp";
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    // Opened before the port, which needs a reader, and without blocking, since no writer exists
    // yet to let a blocking open return.
    const int reader = open(path.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    auto port = port_for(path.string());
    Printer printer(*port);
    printer.text("ONE", End::line);
    close(reader);
    EXPECT_EQ(fault_of([&] { printer.text("TWO", End::line); }), err::device_fault);
    fs::remove(path);
    std::ofstream(path) << "new\n";
    printer.text("THREE", End::line);
    printer.close();
    EXPECT_EQ(contents(path), "new\nTHREE\r\n");
}

TEST_F(PrinterPortTest, FifoWithAReaderIsAPrinter) {
    const fs::path fifo = dir_ / "lp";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    auto port = port_for(fifo.string());
    Printer printer(*port);
    printer.text("LINE", End::line);
    char got[16] = {};
    // Four letters, CR and LF make 6. Read before the close, so the line must already have been
    // written through; with nothing there the non-blocking read would give -1.
    EXPECT_EQ(read(reader, got, sizeof got), 6);
    EXPECT_EQ(std::string(got, 6), "LINE\r\n");
    printer.close();
    close(reader);
}

}  // namespace
}  // namespace abacora
