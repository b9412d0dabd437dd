/*
 * Drives a printer port chosen by ABACORA_PRINTER, alone or through a Printer, against real files,
 * devices and shell commands. Each test sets the variable, gets a port from it, sends bytes and
 * then either reads the destination back or checks which error number came out. A setting that
 * begins with a bar names a command to feed; other settings name a path. Environment and current
 * directory belong to the whole process, so each change has to be undone before the next test.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "console/printer.h"
#include "console/printer_port.h"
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
        // mkdtemp writes the chosen name over the X's in place, so the string must be writable and
        // dir_ can take its value only after this call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        unsetenv("ABACORA_PRINTER");
        fs::remove_all(dir_);
    }

    std::unique_ptr<PrinterPort> port_for(const std::string& setting) {
        // The variable has to be set before the port is made, because the setting is read from the
        // environment.
        setenv("ABACORA_PRINTER", setting.c_str(), 1);
        return printer_port_from_environment();
    }

    static void write_all(PrinterPort& port, std::string_view bytes) {
        for (char c : bytes) port.write(static_cast<std::uint8_t>(c));
    }

    static std::string contents(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Returns the number of the RunError the step raises, or 0 when it ends normally, so a missing
    // fault shows as a mismatch with 0. Exceptions of other types pass through and fail the test.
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

TEST_F(PrinterPortTest, FileIsAppendedToAndEachByteIsThereAtOnce) {
    const fs::path file = dir_ / "paper.txt";
    // The temporary stream closes at the end of this statement, so the old line is on disk before
    // the port appends to it.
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
    write_all(*port, "x\x0c");
    port->close();
    // Going back comes before the check, so a failed expectation cannot leave later tests in a
    // directory that TearDown removes.
    fs::current_path(before);
    EXPECT_EQ(contents(dir_ / "PRINTER.PRN"), "x\x0c");
}

TEST_F(PrinterPortTest, MissingDeviceIsADeviceFaultAtTheFirstCharacter) {
    auto port = port_for("/nonexistent/dir/lp0");
    Printer printer(*port);
    EXPECT_EQ(fault_of([&] { printer.send('A'); }), err::device_fault);
    // The second attempt must fault as well: a failed open may not leave the printer believing
    // that the port is open.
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
    EXPECT_EQ(contents(file), "B");
}

TEST_F(PrinterPortTest, FailedWriteIsADeviceFault) {
    // On Linux this device opens normally but refuses each write as if the disk were full, which
    // separates a write fault from an open fault.
    auto port = port_for("/dev/full");
    port->open();
    EXPECT_EQ(fault_of([&] { port->write('A'); }), err::device_fault);
    EXPECT_EQ(fault_of([&] { port->write('A'); }), err::device_fault);
}

TEST_F(PrinterPortTest, PipeFeedsTheCommandAndClosingWaitsForIt) {
    const fs::path file = dir_ / "piped.txt";
    auto port = port_for("|cat > '" + file.string() + "'");
    Printer printer(*port);
    printer.text("HELLO", End::line);
    printer.send(12);
    // The file is read right after this, so the close must last until cat has written everything
    // and ended.
    printer.close();
    EXPECT_EQ(contents(file), "HELLO\r\n\x0c");
}

TEST_F(PrinterPortTest, CommandThatStopsReadingIsADeviceFaultNotADeath) {
    auto port = port_for("|exit 0");
    port->open();
    // The command reads nothing, so once the pipe is full or the command has
    // gone a write fails with EPIPE instead of a fatal SIGPIPE.
    const std::string page(256 * 1024, 'x');
    EXPECT_EQ(fault_of([&] { write_all(*port, page); }), err::device_fault);
}

TEST_F(PrinterPortTest, FailingCommandStatusIsADeviceFaultAtClose) {
    auto port = port_for("|cat > /dev/null; exit 3");
    port->open();
    write_all(*port, "page\r\n");
    // cat reads the whole page, so the writes succeed and status 3 can be known only once the
    // command has ended.
    EXPECT_EQ(fault_of([&] { port->close(); }), err::device_fault);
}

TEST_F(PrinterPortTest, CommandThatCannotRunIsADeviceFault) {
    auto port = port_for("|/nonexistent/print-command 2>/dev/null");
    port->open();
    // Starting the shell succeeds even though its command does not exist. Whether a write or the
    // close notices first depends on timing, so both stand in one step.
    EXPECT_EQ(fault_of([&] {
                  write_all(*port, "page");
                  port->close();
              }),
              err::device_fault);
}

}  // namespace
}  // namespace abacora
