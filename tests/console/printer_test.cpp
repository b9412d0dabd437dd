#include <gtest/gtest.h>

#include "console/printer.h"
#include "console/testing/memory_printer_port.h"
#include "console/run_error.h"

namespace abacora {
namespace {

struct PrinterFixture : ::testing::Test {
    MemoryPrinterPort port;
    Printer printer{port};
};

TEST_F(PrinterFixture, EightyCharactersThenALineEndLeaveAnEmptyLine) {
    printer.text(std::string(80, 'x'), End::line);
    EXPECT_EQ(port.bytes(), std::string(80, 'x') + "\r\n\r\n");
}

TEST_F(PrinterFixture, BackspacesLowerTheColumnCount) {
    printer.text(std::string(70, 'a'));
    printer.send(8);
    printer.send(8);
    printer.text(std::string(12, 'b'));
    EXPECT_EQ(port.bytes(), std::string(70, 'a') + "\b\b" + std::string(12, 'b') + "\r\n");
}

TEST_F(PrinterFixture, TabToAColumnAlreadyPassedStartsANewLine) {
    printer.text(std::string(12, 'n'));
    printer.tab(12);
    printer.flush();
    EXPECT_EQ(port.bytes(), std::string(12, 'n') + "\r\n" + std::string(11, ' '));
}

TEST_F(PrinterFixture, EachLineGoesInOneWriteAsItEnds) {
    printer.text("AB");
    printer.masked("###.##", 1.5f);
    EXPECT_EQ(port.bytes(), "");
    EXPECT_TRUE(port.is_open());  // opened by the first character
    printer.line_end();
    EXPECT_EQ(port.bytes(), "AB  1.50\r\n");
    printer.text(std::string(85, 'x'));  // the 80th character ends a line of its own
    EXPECT_EQ(port.writes(), 2);
    printer.close();
    EXPECT_EQ(port.writes(), 3);
    EXPECT_EQ(port.bytes(), "AB  1.50\r\n" + std::string(80, 'x') + "\r\n" + std::string(5, 'x'));
}

TEST_F(PrinterFixture, AFailedPrintoutAtTheCloseIsADeviceFault) {
    printer.text("page", End::line);
    port.fail_next_close();
    EXPECT_THROW(printer.close(), RunError);
    printer.text("again", End::line);
    EXPECT_NO_THROW(printer.close());
    EXPECT_EQ(port.bytes(), "page\r\nagain\r\n");
}

TEST_F(PrinterFixture, ControlCodesPassUnchangedAndOpenThePortOnce) {
    printer.send(27);
    printer.send(12);
    printer.line_end();
    EXPECT_EQ(port.bytes(), "\x1b\x0c\r\n");
    EXPECT_TRUE(port.is_open());
    printer.close();
    EXPECT_FALSE(port.is_open());
}

TEST_F(PrinterFixture, ColumnCountSurvivesAClose) {
    printer.text("abc");
    printer.close();
    EXPECT_EQ(printer.column(), 4);
    printer.text("d");
    EXPECT_TRUE(port.is_open());
}

TEST_F(PrinterFixture, AFailingPortRaisesWithinTheLineAndKeepsTheBytesBeforeIt) {
    port.fail_after(3, err::device_fault);
    try {
        printer.text("abcdef", End::line);
        FAIL() << "no error raised";
    } catch (const RunError& e) {
        EXPECT_EQ(e.number, err::device_fault);
    }
    EXPECT_EQ(port.bytes(), "abc");
}

}  // namespace
}  // namespace abacora
