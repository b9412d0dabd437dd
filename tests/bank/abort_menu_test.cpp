#include <gtest/gtest.h>

#include "tests/bank/bank_keys.h"

namespace abacora::testing {
namespace {

// The bank tool with two entries made, then option 7.
void open_abort_menu_with_entries(BankRun& run) {
    answer(run, "1");
    type_entry(run, "C", "900");
    type_entry(run, "417", "250.75");
    answer(run, "/");
    answer(run, "7");
}

void expect_abort_menu(const BankRun& run) {
    for (int r = 1; r <= 25; ++r) {
        std::string expected(80, ' ');
        switch (r) {
            case 5: expected = padded(10, "ENTER:-"); break;
            case 7: expected = padded(20, "1 = Save current entries"); break;
            case 9: expected = padded(20, "2 = Erase current entries and restart"); break;
            case 11: expected = padded(20, "3 = Abort to Menu."); break;
            case 12: expected = padded(35, "?"); break;
        }
        EXPECT_EQ(run.row(r), expected) << "row " << r;
    }
}

TEST(AbortMenu, ScreenOnAClearedScreen) {
    BankRun run;
    open_abort_menu_with_entries(run);
    EXPECT_EQ(run.run().how, Ending::input_lost);
    expect_abort_menu(run);
    EXPECT_EQ(run.screen().row(), 12);
    EXPECT_EQ(run.screen().column(), 37);
}

// Only a choice above 0 and below 4 leaves the menu; it is never rounded,
// so no choice, however large, can end the program.
TEST(AbortMenu, ChoicesOutsideOneToThreeAskAgain) {
    for (const char* choice : {"0", "4", "-1", "", "1E10", "-3E38"}) {
        SCOPED_TRACE(choice);
        BankRun run;
        open_abort_menu_with_entries(run);
        answer(run, choice);
        EXPECT_EQ(run.run().how, Ending::input_lost);
        expect_abort_menu(run);
    }
}

TEST(AbortMenu, EraseEmptiesTheLedgerAndReturnsToTheOptionMenu) {
    BankRun run;
    open_abort_menu_with_entries(run);
    answer(run, "2");
    answer(run, "3");
    run.run();
    EXPECT_EQ(run.row(5), padded(30, "***** NO DATA *****"));

    BankRun menu;
    open_abort_menu_with_entries(menu);
    answer(menu, "2");
    menu.run();
    EXPECT_TRUE(shows_option_menu(menu));
    EXPECT_EQ(menu.row(5), padded(15, "Current File: None               Entries:  0"));
}

// The erase forgets the entries by the count alone; a new pass starts
// from entry 1 with a balance of 0 all the same.
TEST(AbortMenu, NewEntriesAfterAnEraseStartAfresh) {
    BankRun run;
    open_abort_menu_with_entries(run);
    answer(run, "2");
    answer(run, "1");
    run.run();
    EXPECT_EQ(run.at(3, 15, 20), "No. 0 ");
    EXPECT_EQ(run.at(3, 50, 59), "      0.00");
    EXPECT_EQ(run.at(4, 15, 19), "No. 1");
}

TEST(AbortMenu, ChoiceBetweenOneAndThreeThatIsNoneOfThemKeepsTheEntries) {
    for (const char* choice : {"2.5", "0.5", "3.9"}) {
        SCOPED_TRACE(choice);
        BankRun run;
        open_abort_menu_with_entries(run);
        answer(run, choice);
        EXPECT_EQ(run.run().how, Ending::input_lost);
        EXPECT_TRUE(shows_option_menu(run));
        EXPECT_EQ(run.at(5, 48, 59), "Entries:  2 ");
        EXPECT_EQ(menu_draws(run), 3);
    }
}

TEST(AbortMenu, SaveOnAnEmptyLedgerSavesNothing) {
    BankRun run;
    answer(run, "7");
    answer(run, "1");
    EXPECT_EQ(run.run().how, Ending::input_lost);
    EXPECT_TRUE(shows_option_menu(run));
    EXPECT_EQ(run.disk.file_count(), 0u);
}

TEST(AbortMenu, AbortRestartsAndTheToolStartsEmpty) {
    BankRun run;
    open_abort_menu_with_entries(run);
    answer(run, "3");
    EXPECT_TRUE(run.run().restarted);
    EXPECT_EQ(run.run().how, Ending::input_lost);
    EXPECT_TRUE(shows_option_menu(run));
    EXPECT_EQ(run.row(5), padded(15, "Current File: None               Entries:  0"));
}

// The save runs whole, with its name question; "/" there gives it up and
// the option menu follows, not the title screen.
TEST(AbortMenu, SaveWithEntriesReturnsToTheOptionMenu) {
    BankRun run;
    open_abort_menu_with_entries(run);
    answer(run, "1");
    answer(run, "/");
    EXPECT_EQ(run.run().how, Ending::input_lost);
    EXPECT_TRUE(shows_option_menu(run));
    EXPECT_EQ(run.at(5, 48, 59), "Entries:  2 ");
    EXPECT_EQ(run.disk.file_count(), 0u);
}

// After a device fault the program goes on in the abort menu, just after
// the save: the choice was valid, so the option menu follows.
TEST(AbortMenu, DeviceFaultWhileSavingGoesOnAfterTheSave) {
    BankRun run;
    open_abort_menu_with_entries(run);
    answer(run, "1");
    answer(run, "NEW");
    run.keyboard.type(" ");  // the key pause after the fault
    run.disk.fail_next_write_with(err::device_fault);
    EXPECT_EQ(run.run().how, Ending::input_lost);
    EXPECT_TRUE(shows_option_menu(run));
    EXPECT_NE(run.row(5).find("Entries:  2 "), std::string::npos);
    EXPECT_EQ(run.keyboard.beeps(), 1);
    EXPECT_FALSE(run.disk.file("NEW.DAT"));
}

TEST(AbortMenu, EraseKeepsTheCurrentFileName) {
    BankRun run;
    run.disk.put_file("JUNE.DAT", "\"\",0\r\n\"C\",900\r\n");
    answer(run, "2");
    answer(run, "JUNE");
    answer(run, "7");
    answer(run, "2");
    EXPECT_EQ(run.run().how, Ending::input_lost);
    EXPECT_EQ(run.row(5), padded(15, "Current File: JUNE.DAT               Entries:  0"));
}

}  // namespace
}  // namespace abacora::testing
