/*
 * Drives the whole bank tool through its option menu: each test queues keyboard answers on a
 * BankRun, runs it once, then reads the screen, the beeps and the way the run ended. Keys have to
 * be queued before run(), and a run that uses them all up while the tool still wants input ends as
 * input_lost, so the screen is left at the point under test. Both an empty ledger and one holding
 * a single entry are covered, because the menu refuses some options only while there are no
 * entries.
 */
#include <gtest/gtest.h>

#include "tests/bank/bank_keys.h"

namespace abacora::testing {
namespace {

// Text attributes hold the background in the high four bits and the foreground in the low four:
// 0x71 is background 7, foreground 1.
constexpr std::uint8_t green_on_black = 0x0A;
constexpr std::uint8_t blue_on_white = 0x71;

// A bank tool with one entry made, back at the option menu.
void make_one_entry(BankRun& run) {
    answer(run, "1");
    type_entry(run, "101", "10");
    // The slash leaves the entry pass; without it the caller's next answer would be taken as a
    // cheque reference instead of a menu option.
    answer(run, "/");
}

TEST(OptionMenu, ScreenRowsColoursAndToneAtTheToolsStart) {
    BankRun run;
    EXPECT_EQ(run.run().how, Ending::input_lost);

    for (int r = 1; r <= 25; ++r) {
        // Rows without a case below must be entirely blank, so stray text anywhere on the screen
        // fails too.
        std::string expected(80, ' ');
        switch (r) {
            case 3: expected = padded(25, " BANK STATEMENT RECONCILIATION."); break;
            case 5: expected = padded(15, "Current File: None               Entries:  0"); break;
            case 7: expected = padded(20, "The maximum number of entries is 500."); break;
            case 9: expected = padded(20, "ENTER THE NUMBER OF THE OPTION REQUIRED:-"); break;
            case 11: expected = padded(27, "1 = New entries"); break;
            case 12: expected = padded(27, "2 = Load Data from Disc"); break;
            case 13: expected = padded(27, "3 = Save Data to Disc"); break;
            case 14: expected = padded(27, "4 = Preview All Entries"); break;
            case 15: expected = padded(27, "5 = Printout entries"); break;
            case 16: expected = padded(27, "6 = Amend/Erase Data"); break;
            case 17: expected = padded(27, "7 = Abort or Restart"); break;
            case 18: expected = padded(25, "?"); break;
        }
        EXPECT_EQ(run.row(r), expected) << "row " << r;
    }
    const Screen& screen = run.screen();
    for (int r = 1; r <= 25; ++r)
        for (int c = 1; c <= 80; ++c) {
            // The title is 31 characters long including its leading blank, so it covers columns 25
            // to 55 and that blank is coloured as well.
            const bool title = r == 3 && c >= 25 && c <= 55;
            EXPECT_EQ(screen.cell(r, c).attribute, title ? blue_on_white : green_on_black)
                << "row " << r << " column " << c;
        }
    EXPECT_EQ(screen.row(), 18);
    EXPECT_EQ(screen.column(), 27);
    EXPECT_EQ(menu_draws(run), 1);
}

TEST(OptionMenu, EmptyLedgerRefusesOptionsThatNeedEntries) {
    // The refusal looks at the answer before rounding: 2.4 would round to the load and 6.9 to
    // option 7, both open on an empty ledger, yet both are refused for lying between 2 and 7.
    for (const char* option : {"3", "4", "5", "6", "2.4", "6.9"}) {
        SCOPED_TRACE(option);
        BankRun run;
        answer(run, option);
        run.run();
        EXPECT_EQ(run.row(5), padded(30, "***** NO DATA *****"));
        EXPECT_EQ(run.row(6), padded(27, "PRESS A KEY TO CONTINUE."));
        EXPECT_EQ(run.keyboard.beeps(), 1);

        // The first run stops at the pause with the message showing; a second run with one more
        // key shows that the key leads back to the menu.
        BankRun after_key;
        answer(after_key, option);
        after_key.keyboard.type("x");
        EXPECT_EQ(after_key.run().how, Ending::input_lost);
        EXPECT_TRUE(shows_option_menu(after_key));
        EXPECT_EQ(menu_draws(after_key), 2);
    }
}

TEST(OptionMenu, EmptyLedgerKeepsOptionsOneTwoAndSevenOpen) {
    for (const char* option : {"1", "2", "2.0", "7"}) {
        SCOPED_TRACE(option);
        BankRun run;
        answer(run, option);
        run.run();
        EXPECT_EQ(run.keyboard.beeps(), 0);
        EXPECT_EQ(run.row(5).find("NO DATA"), std::string::npos);
    }
}

// The dispatch takes the answer to its nearest whole number, a half going
// to the even neighbour; only 1 to 7 run an option.
TEST(OptionMenu, DispatchOnTheNearestWholeNumber) {
    struct Case {
        const char* answer;
        enum { menu_again, new_entries, abort_menu } runs;
    };
    // The ties show the even rule: 0.5 goes to 0 and 7.5 to 8, both outside 1 to 7. 98.8 and 99.2
    // are nearest to 99 but only bring the menu back, so stopping takes exactly 99.
    const Case cases[] = {
        {"0.6", Case::new_entries}, {"1.4", Case::new_entries}, {"1", Case::new_entries},
        {"7.4", Case::abort_menu},  {"7", Case::abort_menu},     {"7.5", Case::menu_again},
        {"0.5", Case::menu_again},  {"0", Case::menu_again},    {"-1", Case::menu_again},
        {"8", Case::menu_again},    {"99.2", Case::menu_again}, {"98.8", Case::menu_again},
        {"", Case::menu_again},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        BankRun run;
        answer(run, c.answer);
        EXPECT_EQ(run.run().how, Ending::input_lost);
        switch (c.runs) {
            case Case::menu_again:
                EXPECT_TRUE(shows_option_menu(run));
                // The second draw proves the answer was consumed; the menu's first draw alone
                // would look the same on the screen.
                EXPECT_EQ(menu_draws(run), 2);
                break;
            case Case::new_entries:
                EXPECT_EQ(run.at(2, 18, 60), "Entry  Cheque/Credit   Amount       BALANCE");
                break;
            case Case::abort_menu: EXPECT_EQ(run.at(5, 10, 16), "ENTER:-"); break;
        }
    }
}

// No answer at the menu may end the program and lose the ledger, however
// far outside the whole numbers it lies.
TEST(OptionMenu, AnswerBeyondTheWholeNumbersOnlyBringsTheMenuBack) {
    for (const char* option : {"1E10", "-1E10", "32767.5", "-32769", "3E38"}) {
        SCOPED_TRACE(option);
        BankRun run;
        make_one_entry(run);
        answer(run, option);
        EXPECT_EQ(run.run().how, Ending::input_lost);
        EXPECT_TRUE(shows_option_menu(run));
        // The blank after the 1 is part of the check, so a longer count such as 10 would fail.
        EXPECT_EQ(run.at(5, 48, 59), "Entries:  1 ");
    }
}

// With entries, the refusal does not apply and the answer's whole number
// picks the option (2.4 and 2.5 the load, 3.5 the preview, 6.5 option 6).
TEST(OptionMenu, WithEntriesAnswersBetweenTwoAndSevenAreNotRefused) {
    for (const char* option : {"2.4", "2.5", "3", "3.5", "6.5"}) {
        SCOPED_TRACE(option);
        BankRun run;
        make_one_entry(run);
        answer(run, option);
        run.run();
        EXPECT_EQ(run.keyboard.beeps(), 0);
        EXPECT_EQ(run.row(5).find("NO DATA"), std::string::npos);
    }
}

TEST(OptionMenu, NinetyNineStopsWithTheStopNotice) {
    BankRun run;
    make_one_entry(run);
    answer(run, "99");
    run.keyboard.type("zz");  // typed ahead: the notice empties the buffer
    // This key arrives only once the tool waits for one, so it outlasts the emptying of the buffer
    // that discards the two typed ahead.
    run.keyboard.press_when_waiting(Key{'q'});
    const ToolEnd exit = run.run();
    EXPECT_EQ(exit.how, Ending::stop);
    EXPECT_EQ(exit.status, 0);
    EXPECT_EQ(run.keyboard.keys_left(), 0u);
    EXPECT_EQ(run.trimmed(1), "");
    EXPECT_EQ(run.trimmed(2), "");
    const std::string stop = run.trimmed(3);
    EXPECT_EQ(stop.substr(0, 48), "STOP in line 1500 of module ABACORAX at address ");
    // The address itself is not compared, only its length: 57 less the 48 characters of fixed text
    // leaves 9.
    EXPECT_EQ(stop.size(), 57u);
    EXPECT_EQ(run.trimmed(5), "Hit any key to return to system");
    for (int r = 6; r <= 25; ++r) EXPECT_EQ(run.trimmed(r), "") << "row " << r;
}

}  // namespace
}  // namespace abacora::testing
