/*
 * Runs the program on keys queued beforehand and checks the title screen, the main menu's choices,
 * the error trap and a restart. A run takes its keys in order and ends either through the menu's 4
 * or, when the queue is empty, as lost input, and the screen it leaves is then read back. The
 * error trap tests skip the menu: they build a Program on the run's console and call the trap
 * directly, with the cursor placed first so that the message's row is known.
 */
#include <gtest/gtest.h>

#include "shell/error_trap.h"
#include "shell/key_wait.h"
#include "tests/support/key_names.h"
#include "tests/support/program_run.h"

namespace abacora::testing {
namespace {

// These are text mode attribute bytes, with the background in the high four bits and the
// foreground in the low four: 0x0A is colour 10 on 0, and 0x5F is 15 on 5.
constexpr std::uint8_t green_on_black = 0x0A;
constexpr std::uint8_t white_on_magenta = 0x5F;
constexpr std::uint8_t cyan_on_black = 0x0B;

// The colour check takes the notice's width from this text: 49 characters from column 25 cover
// columns 25 to 73.
const std::string credit_notice = "Version 1.0  -  desk calculations at the keyboard";
constexpr int credit_column = 25;

// Each of the 25 rows is compared in full, so a row without a case must be 80 blanks and stray
// text anywhere fails.
void expect_title_screen(const ProgramRun& run) {
    for (int r = 1; r <= 25; ++r) {
        std::string expected(80, ' ');
        switch (r) {
            case 6: expected = padded(34, " Abacora."); break;
            case 8: expected = padded(credit_column, credit_notice); break;
            case 11: expected = padded(24, "PRESS:-"); break;
            case 12: expected = padded(32, "1 = Recall Adder"); break;
            case 13: expected = padded(32, "2 = Six Column Adder"); break;
            case 14: expected = padded(32, "3 = Bank Statement"); break;
            case 15: expected = padded(32, "4 = Abort to DOS."); break;
        }
        EXPECT_EQ(run.row(r), expected) << "row " << r;
    }
}

TEST(TitleScreen, TextAndColoursCellByCell) {
    ProgramRun run;
    run.keyboard.type("4");
    const ProgramExit exit = run.run();
    EXPECT_EQ(exit.how, Ending::normal);
    EXPECT_EQ(exit.status, 0);
    expect_title_screen(run);

    const Screen& s = run.console.screen();
    for (int r = 1; r <= 25; ++r)
        for (int c = 1; c <= 80; ++c) {
            std::uint8_t expected = green_on_black;
            // The nine cells are those of " Abacora.", columns 34 to 42, its leading blank
            // included.
            if (r == 6 && c >= 34 && c < 34 + 9) expected = white_on_magenta;
            // The notice's blanks take its colours too; the rest of the row
            // keeps the cleared ones.
            if (r == 8 && c >= credit_column && c < credit_column + static_cast<int>(credit_notice.size()))
                expected = cyan_on_black;
            EXPECT_EQ(s.cell(r, c).attribute, expected) << "row " << r << " column " << c;
        }
    // The cursor rests under the last menu line, and the colours in force are the green on black
    // of the cleared screen again, not those of the title or the notice.
    EXPECT_EQ(s.row(), 16);
    EXPECT_EQ(s.column(), 1);
    EXPECT_EQ(s.foreground(), 10);
    EXPECT_EQ(s.background(), 0);
}

// The "x" must still be in the queue afterwards, which shows that 4 ends the run without a closing
// key wait.
TEST(MainMenu, FourEndsAtOnceWithTheTitleLeftOnScreen) {
    ProgramRun run;
    run.keyboard.type("4x");
    EXPECT_EQ(run.run().how, Ending::normal);
    EXPECT_EQ(run.keyboard.keys_left(), 1u);
    expect_title_screen(run);
}

TEST(MainMenu, KeyTypedAheadIsTakenAtOnce) {
    ProgramRun run;
    run.keyboard.type("4");
    EXPECT_EQ(run.run().how, Ending::normal);  // not thrown away before the key wait
    EXPECT_EQ(run.keyboard.keys_left(), 0u);
}

// The trap leaves by throwing ProgramExit, so returning from it is a failure. Even with an error
// reported, the ending counts as normal and the status is 0.
TEST(ErrorTrap, LastCaseReportsErrorAndSectionThenEnds) {
    ProgramRun run;
    Program program{run.console};
    program.section = 7900;
    run.screen().place_cursor(5, 1);
    try {
        trap_error(program, RunError{61});
        FAIL();
    } catch (const ProgramExit& e) {
        EXPECT_EQ(e.how, Ending::normal);
        EXPECT_EQ(e.status, 0);
    }
    EXPECT_EQ(run.trimmed(5), "*** ERROR  61" + std::string(15, ' ') + "LINE  7900");
    ASSERT_EQ(run.keyboard.sounds().size(), 1u);
    EXPECT_EQ(run.keyboard.sounds()[0].hertz, 100);
    // The tone lasts 10 / 18.2, about 0.55 seconds.
    EXPECT_DOUBLE_EQ(run.keyboard.sounds()[0].seconds, 10 / 18.2);
}

TEST(ErrorTrap, PrinterFaultIsReportedAndTheProgramGoesOn) {
    ProgramRun run;
    Program program{run.console};
    run.keyboard.type("k");
    run.screen().place_cursor(5, 1);
    bool rest_of_routine_ran = false;
    // The paper takes two bytes and faults on the third, so "ab" is printed and the rest of the
    // routine is skipped. Unwinding destroys the Section, which puts the program's section back to
    // 0, while last_error keeps the 670 in which the fault arose.
    const bool completed = continue_after_printer_fault(program, [&] {
        Section section(program, 670);
        run.paper.fail_after(2, err::device_fault);
        run.console.printer().text("abc", End::line);
        rest_of_routine_ran = true;
    });
    EXPECT_FALSE(completed);
    EXPECT_FALSE(rest_of_routine_ran);
    EXPECT_EQ(run.paper.bytes(), "ab");
    EXPECT_EQ(program.section, 0);
    ASSERT_TRUE(program.last_error);
    EXPECT_EQ(program.last_error->section, 670);
    EXPECT_EQ(run.trimmed(5), "");
    EXPECT_EQ(run.trimmed(6), "########## ACTIVATE THE PRINTER #########");
    EXPECT_EQ(run.trimmed(7), std::string(26, ' ') + "PRESS A KEY TO CONTINUE.");
    EXPECT_EQ(run.keyboard.keys_left(), 0u);  // the key pause took the key
    EXPECT_EQ(run.keyboard.beeps(), 1);
}

// Recovery is for the device fault alone. Another printer error, here on the very first byte,
// passes through to the caller as a RunError.
TEST(ErrorTrap, OtherPrinterErrorsAreNotRecovered) {
    ProgramRun run;
    Program program{run.console};
    run.paper.fail_after(0, err::out_of_paper);
    EXPECT_THROW(continue_after_printer_fault(program, [&] { run.console.printer().text("a"); }),
                 RunError);
}


enum class Tool { recall_adder, column_adder, bank };

// Which tool's first screen stands after one key at the main menu.
Tool tool_entered_by(Key key) {
    ProgramRun run;
    run.keyboard.press(key);
    // With a single key queued, the tool that was entered runs out of input at its first question
    // and leaves its opening screen to be recognised.
    EXPECT_EQ(run.run().how, Ending::input_lost);
    if (run.row(10).find("7 COLUMN ADDER") != std::string::npos) return Tool::column_adder;
    if (run.row(3).find(" BANK STATEMENT RECONCILIATION.") != std::string::npos) return Tool::bank;
    // The recall adder is the fallback, so its heading is checked here. Otherwise an unknown
    // screen would pass for it.
    EXPECT_EQ(run.trimmed(1), std::string(26, ' ') + "TALLYMAC ADDER.") << "key " << key;
    return Tool::recall_adder;
}

TEST(MainMenu, DispatchesOnTheWholeKey) {
    // Only "2" and "3" lead elsewhere; the other keys listed fall through to the recall adder. "4"
    // is left out because it ends the program and no tool's screen would follow.
    const std::pair<Key, Tool> cases[] = {
        {Key{'1'}, Tool::recall_adder}, {Key{'2'}, Tool::column_adder}, {Key{'3'}, Tool::bank},
        {Key{'5'}, Tool::recall_adder}, {Key{'0'}, Tool::recall_adder}, {Key{'a'}, Tool::recall_adder},
        {keys::enter, Tool::recall_adder}, {keys::escape, Tool::recall_adder},
        {keys::f1, Tool::recall_adder},    {keys::up, Tool::recall_adder},
        // An extended key whose scan code is "3" is not the key "3".
        {Key{ScanCode{'3'}}, Tool::recall_adder},
    };
    for (const auto& [key, tool] : cases) EXPECT_EQ(tool_entered_by(key), tool) << "key " << key;
}

// Whole cells are compared, colours as well as characters, so a colour left behind by the bank
// tool would show. ASSERT stops at the first difference instead of reporting up to 2000 cells.
TEST(Restart, TitleScreenAfterAToolLooksAsAtTheFirstStart) {
    ProgramRun first;
    first.keyboard.type("4");
    first.run();

    ProgramRun again;
    again.keyboard.type("3");      // the bank tool, with its own colours
    again.keyboard.type_line("7");  // abort-or-restart menu
    again.keyboard.type_line("3");  // restart
    again.keyboard.type("4");
    EXPECT_EQ(again.run().how, Ending::normal);
    for (int r = 1; r <= 25; ++r)
        for (int c = 1; c <= 80; ++c)
            ASSERT_EQ(again.screen().cell(r, c), first.screen().cell(r, c)) << r << "," << c;
}

// The first visit ends with a tape of 250, yet the second must open with a starting total of 0 and
// its first question on row 5.
TEST(Restart, NothingOfOneToolReachesTheNext) {
    ProgramRun run;
    run.keyboard.type("1");
    run.keyboard.type_line("250");
    run.keyboard.type_line("T");
    run.keyboard.type_line("4");  // back to the title screen
    run.keyboard.type("1");
    run.run();
    EXPECT_EQ(run.at(4, 25, 64), "Starting Total= 0 " + std::string(17, ' ') + "TOTAL");
    EXPECT_EQ(run.trimmed(5), std::string(19, ' ') + "?");
}

}  // namespace
}  // namespace abacora::testing
