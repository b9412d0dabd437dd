// A print command that reports a failed printout as the printer is closed:
// the printer-fault recovery, and then the program goes on with what it was
// doing, at a restart, at a tool's start and at the end.

#include <gtest/gtest.h>

#include <string>

#include "tests/support/program_run.h"

namespace abacora::testing {
namespace {

const std::string fault_row = padded(1, "########## ACTIVATE THE PRINTER #########");
const std::string pause_row = padded(27, "PRESS A KEY TO CONTINUE.");

// A run whose printer's destination reports a failure when it is closed.
struct FailingClose : ProgramRun {
    FailingClose() { paper.fail_next_close(); }
};

// The column adder's sheet printed, then "S": the restart closes the printer.
void print_a_sheet_then_leave(ProgramRun& run) {
    run.keyboard.type("2k");
    run.keyboard.type_line("P");  // total, printout, sheet menu
    run.keyboard.type("S");
}

TEST(FailedPrintoutAtTheClose, RestartReportsItThenDrawsTheTitle) {
    FailingClose at_pause;
    print_a_sheet_then_leave(at_pause);
    EXPECT_EQ(at_pause.run().how, Ending::input_lost);  // waiting at the key pause
    EXPECT_EQ(at_pause.row(21), padded(72, "S-P-R"));
    EXPECT_EQ(at_pause.trimmed(22), "");
    EXPECT_EQ(at_pause.row(23), fault_row);
    EXPECT_EQ(at_pause.row(24), pause_row);
    EXPECT_EQ(at_pause.keyboard.beeps(), 1);
    EXPECT_FALSE(at_pause.paper.bytes().empty());

    FailingClose after_key;
    print_a_sheet_then_leave(after_key);
    after_key.keyboard.type("k4");
    EXPECT_EQ(after_key.run().how, Ending::normal);
    EXPECT_EQ(after_key.row(6), padded(34, " Abacora."));
}

// A tape printed, then choice 3: the adder starts over, and its state reset
// closes the printer.
void print_a_tape_then_start_over(ProgramRun& run) {
    run.keyboard.type("1");
    for (const char* line : {"100", "T", "2", "3"}) run.keyboard.type_line(line);
}

TEST(FailedPrintoutAtTheClose, ToolStartReportsItThenDrawsTheToolAfresh) {
    FailingClose run;
    print_a_tape_then_start_over(run);
    EXPECT_EQ(run.run().how, Ending::input_lost);
    EXPECT_EQ(run.row(2), fault_row);  // on the screen the adder cleared to start over
    EXPECT_EQ(run.row(3), pause_row);
    EXPECT_EQ(run.keyboard.beeps(), 1);

    FailingClose after_key;
    print_a_tape_then_start_over(after_key);
    after_key.keyboard.type("k");
    EXPECT_EQ(after_key.run().how, Ending::input_lost);
    EXPECT_EQ(after_key.trimmed(1), std::string(26, ' ') + "TALLYMAC ADDER.");
    EXPECT_EQ(after_key.trimmed(5), std::string(19, ' ') + "?");
}

// Option 99 after a printout: the recovery, then the stop notice.
void print_a_ledger_then_stop(ProgramRun& run) {
    run.keyboard.type("3");
    for (const char* line : {"1", "C", "100", "/", "5"}) run.keyboard.type_line(line);
    run.keyboard.type("k");         // the listing's last key pause
    run.keyboard.type_line("99");  // the stop closes the printer
}

TEST(FailedPrintoutAtTheClose, TheStopReportsItThenStops) {
    FailingClose at_pause;
    print_a_ledger_then_stop(at_pause);
    EXPECT_EQ(at_pause.run().how, Ending::input_lost);
    EXPECT_EQ(at_pause.trimmed(1), "");
    EXPECT_EQ(at_pause.row(2), fault_row);
    EXPECT_EQ(at_pause.row(3), pause_row);

    FailingClose after_key;
    print_a_ledger_then_stop(after_key);
    after_key.keyboard.type("k");  // the recovery's key
    after_key.keyboard.press_when_waiting(Key{'k'});  // the stop notice's, which empties the keys first
    EXPECT_EQ(after_key.run().how, Ending::stop);
    EXPECT_EQ(after_key.trimmed(3).substr(0, 24), "STOP in line 1500 of mod");
}

}  // namespace
}  // namespace abacora::testing
