/*
 * Checks the bytes and the column count that a Printer produces, using a port that keeps its
 * output in memory. Characters are held until their line ends, or until a flush or close, and then
 * go to the port in one write. The column follows what is printed and survives a close. After a
 * fault it falls back to what the port really took, and later tabs and line breaks work from that
 * count.
 */
#include <gtest/gtest.h>

#include "console/printer.h"
#include "testing/memory_printer_port.h"
#include "console/run_error.h"

namespace abacora {
namespace {

// The port is declared first so that it exists before the printer built on it and outlives it.
struct PrinterFixture : ::testing::Test {
    MemoryPrinterPort port;
    Printer printer{port};
};

TEST_F(PrinterFixture, EightyCharactersThenALineEndLeaveAnEmptyLine) {
    // The 80th character already ends its line, so the requested line end adds an empty one.
    printer.text(std::string(80, 'x'), End::line);
    EXPECT_EQ(port.bytes(), std::string(80, 'x') + "\r\n\r\n");
}

TEST_F(PrinterFixture, BackspacesLowerTheColumnCount) {
    printer.text(std::string(70, 'a'));
    printer.send(8);
    printer.send(8);
    // 70 less 2 plus 12 is 80, so the line ends exactly after the last b. Without the backspaces
    // counted it would break two characters sooner.
    printer.text(std::string(12, 'b'));
    EXPECT_EQ(port.bytes(), std::string(70, 'a') + "\b\b" + std::string(12, 'b') + "\r\n");
}

TEST_F(PrinterFixture, TabToAColumnAlreadyPassedStartsANewLine) {
    printer.text(std::string(12, 'n'));
    // Twelve characters leave the column at 13, past 12, so the tab ends the line and sends 11
    // blanks.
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
    // The last five characters do not fill a line and stay held until the close, which makes the
    // third write.
    printer.text(std::string(85, 'x'));  // the 80th character ends a line of its own
    EXPECT_EQ(port.writes(), 2);
    printer.close();
    EXPECT_EQ(port.writes(), 3);
    EXPECT_EQ(port.bytes(), "AB  1.50\r\n" + std::string(80, 'x') + "\r\n" + std::string(5, 'x'));
}

TEST_F(PrinterFixture, AFailedPrintoutAtTheCloseIsADeviceFault) {
    printer.text("page", End::line);
    // The fault hits one close only; the next text opens the port again.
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
    // The held character is enough to reopen the port, before anything is written.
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

// A fault part way through a line leaves the column count of the bytes that
// reached the paper, whatever the line would have made it. Each line follows
// "xyz", already on the paper.
TEST_F(PrinterFixture, AFaultLeavesTheCountOfWhatReachedThePaper) {
    struct Case {
        const char* name;
        std::string line;  // sent, then its line end
        std::size_t reached;
        int column;
    };
    // "xyz" leaves the column at 4. Twenty more bytes make it 24; "abc" and two backspaces make it
    // 5. In the last case the fourth byte is the carriage return, which alone takes the column
    // back to 1.
    const Case cases[] = {
        {"cut inside the line", std::string(30, 'a'), 20, 24},
        {"cut before the line", "abc", 0, 4},
        {"cut after backspaces", "abc\b\bdef", 5, 5},
        {"cut between the line and its end", "abc", 3, 7},
        {"cut after the line end", "abc", 4, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryPrinterPort paper;
        Printer cut{paper};
        cut.text("xyz");
        // Puts "xyz" on the paper first, so that the bytes counted to the fault belong to the
        // tested line.
        cut.flush();
        paper.fail_once_after(c.reached, err::device_fault);
        // This raises nothing, since the line is held until its end.
        cut.text(c.line);
        EXPECT_THROW(cut.line_end(), RunError);
        EXPECT_EQ(cut.column(), c.column);
        cut.close();
        EXPECT_EQ(cut.column(), c.column) << "after the close";
    }
}

TEST_F(PrinterFixture, ATabAfterACutLineEndsItFirst) {
    port.fail_once_after(20, err::device_fault);
    EXPECT_THROW(printer.text(std::string(30, 'a'), End::line), RunError);
    // The column is 21 after the cut, so column 5 is already passed. The ten characters that were
    // cut off are not sent again.
    printer.tab(5);
    printer.flush();
    EXPECT_EQ(port.bytes(), std::string(20, 'a') + "\r\n    ");
}

// The 80th character's own line end cut off: the next character ends the
// line first, as a pending wrap does on the screen.
TEST_F(PrinterFixture, AFullLineWhoseLineEndWasCutEndsBeforeTheNextCharacter) {
    port.fail_once_after(80, err::device_fault);
    EXPECT_THROW(printer.text(std::string(80, 'a')), RunError);
    // 81 stands for a full line whose end is still owed.
    EXPECT_EQ(printer.column(), 81);
    printer.send('b');
    printer.flush();
    EXPECT_EQ(port.bytes(), std::string(80, 'a') + "\r\nb");
}

}  // namespace
}  // namespace abacora
