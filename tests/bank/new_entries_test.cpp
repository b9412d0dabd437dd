#include <gtest/gtest.h>

#include <string>

#include "bank/new_entries.h"
#include "tests/bank/bank_keys.h"

namespace abacora::testing {
namespace {

const std::string reference_question =
    "Enter Cheque No. or C for Credit or enter / to return to menu.    ";
const std::string amount_question =
    "Enter Cheque or Credit amount or enter 0 abort and return to menu.";
const std::string heading = "Entry  Cheque/Credit   Amount       BALANCE";
const std::string length_message = "** ENTRY OVER 12 OR TOO SHORT **";
const std::string quote_message = "** NO QUOTES (\") ALLOWED **";
const std::string limit_message = "YOU HAVE REACHED THE MAXIMUM OF 500 ENTRIES !!!!";

// A ledger row as option 1 leaves it for entries 1 to 9: the number at 15,
// the reference at 32, the amount at 42 and the balance at 50.
std::string entry_row(int entry, std::string_view reference, std::string_view amount,
                      std::string_view balance) {
    std::string row(80, ' ');
    put(row, 15, "No. " + std::to_string(entry));
    put(row, 32, reference);
    put(row, 42, amount);
    put(row, 50, balance);
    return row;
}

// Option 1 run straight on a ledger, without the rest of the tool.
struct NewEntriesFixture {
    HeadlessRun run;
    Program program{run.console};
    BankState bank{run.disk};

    void fill(int entries) {
        for (int k = 1; k <= entries; ++k) {
            bank.ledger.references[k] = std::to_string(k);
            bank.ledger.amounts[k] = 1;
        }
        bank.ledger.entry_count = entries;
    }
    void start() { new_entries(program, bank); }
};

TEST(NewEntries, EmptyLedgerShowsEntryZeroAndAsksForEntryOne) {
    BankRun run;
    answer(run, "1");
    EXPECT_EQ(run.run().how, Ending::input_lost);
    EXPECT_EQ(run.row(1), padded(1, reference_question));
    EXPECT_EQ(run.row(2), padded(18, heading));
    EXPECT_EQ(run.row(3), entry_row(0, "", "", "      0.00"));
    EXPECT_EQ(run.row(4), padded(15, "No. 1"));
    EXPECT_EQ(run.screen().row(), 4);
    EXPECT_EQ(run.screen().column(), 32);
}

// Only "C" or "c" alone marks a credit; the sign of an amount is its own.
TEST(NewEntries, BalanceAfterEachEntry) {
    struct Entry {
        const char* reference;
        const char* amount;
        const char* balance;
    };
    const Entry entries[] = {
        {"C", "900", "    900.00"},   {"417", "250.75", "    649.25"}, {"CR", "100", "    549.25"},
        {" C", "100", "    449.25"},  {"C ", "100", "    349.25"},   {"c", "10.5", "    359.75"},
        {"418", "-40", "    399.75"}, {"C", "-99.75", "    300.00"},
    };
    BankRun run;
    answer(run, "1");
    for (const Entry& e : entries) type_entry(run, e.reference, e.amount);
    run.keyboard.type_line("419");
    run.run();
    for (int k = 1; k <= 8; ++k) {
        const Entry& e = entries[k - 1];
        EXPECT_EQ(run.row(3 + k), entry_row(k, e.reference, e.amount, e.balance)) << "entry " << k;
    }
    EXPECT_EQ(run.row(12), entry_row(9, "419", "", ""));
    EXPECT_EQ(run.row(1), padded(1, amount_question));
    EXPECT_EQ(run.screen().row(), 12);
    EXPECT_EQ(run.screen().column(), 42);
}

// A balance beyond the range of an amount is error 6 where it is added: at
// the entry that makes it, before its balance is shown, or at the start of
// the pass for a ledger that already sums beyond it.
TEST(NewEntries, BalanceBeyondTheRangeOfAnAmountEndsTheProgramAtTheEntry) {
    BankRun run;
    answer(run, "1");
    type_entry(run, "C", "3E38");
    type_entry(run, "C", "3E38");
    EXPECT_EQ(run.run().how, Ending::normal);
    EXPECT_EQ(run.row(4), entry_row(1, "C", "3E38", "% 300000.00E+33"));
    EXPECT_EQ(run.row(5), entry_row(2, "C", "3E38", ""));
    EXPECT_EQ(run.row(6), padded(1, "*** ERROR  6  LINE  2800"));
}

TEST(NewEntries, LoadedLedgerWhoseBalanceIsBeyondTheRangeOfAnAmountEndsTheProgramAtOnce) {
    BankRun run;
    load_ledger_file(run, {{"C", "3E+38"}, {"C", "3E+38"}});
    answer(run, "1");
    EXPECT_EQ(run.run().how, Ending::normal);
    EXPECT_EQ(run.row(1), padded(1, "*** ERROR  6  LINE  2300"));
    EXPECT_EQ(run.row(2), blank_row);
}

TEST(NewEntries, EveryPassStartsTheBalanceFromZero) {
    BankRun run;
    answer(run, "1");
    type_entry(run, "C", "900");
    type_entry(run, "417", "250.75");
    answer(run, "/");
    answer(run, "1");
    run.run();
    EXPECT_EQ(run.row(3), entry_row(2, "417", "", "    649.25"));
    EXPECT_EQ(run.row(4), padded(15, "No. 3"));
}

TEST(NewEntries, TwelveCharacterReferenceIsTaken) {
    BankRun run;
    answer(run, "1");
    answer(run, "ABCDEFGHIJKL");
    run.run();
    EXPECT_EQ(run.row(1), padded(1, amount_question));
    EXPECT_EQ(run.row(4), entry_row(1, "ABCDEFGHIJKL", "", ""));
    EXPECT_EQ(run.keyboard.beeps(), 0);
}

// A refused reference shows its message on the ledger row until a key is
// pressed; the row is then blanked to column 70 and the same entry asked
// again.
TEST(NewEntries, RefusedReferencesAreAskedAgainOnTheSameRow) {
    struct Case {
        const char* reference;
        const std::string& message;
        const char* left_at_71;
    };
    const Case cases[] = {
        {"ABCDEFGHIJKLM", length_message, "*"},
        {"", length_message, "*"},
        {"12\"4", quote_message, " "},
        {"\"", quote_message, " "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reference);
        BankRun shown;
        answer(shown, "1");
        answer(shown, c.reference);
        shown.run();
        std::string expected = entry_row(1, c.reference, "", "");
        put(expected, 40, c.message);
        EXPECT_EQ(shown.row(4), expected);
        EXPECT_EQ(shown.row(1), padded(1, reference_question));
        EXPECT_EQ(shown.keyboard.beeps(), 1);

        BankRun asked_again;
        answer(asked_again, "1");
        answer(asked_again, c.reference);
        asked_again.keyboard.type("x");
        asked_again.run();
        expected = padded(15, "No. 1");
        put(expected, 71, c.left_at_71);
        EXPECT_EQ(asked_again.row(4), expected);
        EXPECT_EQ(asked_again.screen().row(), 4);
        EXPECT_EQ(asked_again.screen().column(), 32);
    }
}

TEST(NewEntries, ReferenceTypedAgainAfterARefusalIsKept) {
    BankRun run;
    answer(run, "1");
    answer(run, "12\"4");
    run.keyboard.type("x");
    type_entry(run, "124", "5");
    answer(run, "/");
    run.run();
    EXPECT_EQ(run.at(5, 48, 59), "Entries:  1 ");
}

TEST(NewEntries, SlashAsTheFirstReferenceReturnsAtOnce) {
    BankRun run;
    answer(run, "1");
    type_entry(run, "A", "5");
    answer(run, "/");
    answer(run, "1");
    answer(run, "/");
    EXPECT_EQ(run.run().how, Ending::input_lost);
    EXPECT_TRUE(shows_option_menu(run));
    EXPECT_EQ(menu_draws(run), 3);
    EXPECT_EQ(run.at(5, 48, 59), "Entries:  1 ");
}

// The unfinished entry drops out: its reference is lost and the balance on
// its row is the one before it.
TEST(NewEntries, ZeroOrEmptyAmountEndsThePass) {
    for (const char* amount : {"0", ""}) {
        SCOPED_TRACE(amount);
        NewEntriesFixture f;
        f.run.keyboard.type_line("A");
        f.run.keyboard.type_line("5");
        f.run.keyboard.type_line("B");
        f.run.keyboard.type_line(amount);
        f.start();
        EXPECT_EQ(f.run.row(5), entry_row(2, "B", amount, "     -5.00"));
        EXPECT_EQ(f.bank.ledger.entry_count, 1);
        EXPECT_EQ(f.bank.ledger.references[2], "/");
        EXPECT_EQ(f.run.keyboard.keys_left(), 0u);
    }
}

TEST(NewEntries, FourHundredNinetyNineEntriesAreTheMostThatCanBeTyped) {
    BankRun run;
    answer(run, "1");
    for (int k = 1; k <= 499; ++k) type_entry(run, std::to_string(k), "1");
    run.run();
    // The message and the pause came at the bottom row, each scrolling it.
    EXPECT_EQ(run.row(23), padded(20, limit_message));
    EXPECT_EQ(run.row(24), padded(27, "PRESS A KEY TO CONTINUE."));
    for (int c = 20; c < 20 + static_cast<int>(limit_message.size()); ++c)
        EXPECT_EQ(run.screen().cell(23, c).attribute, 0x0C) << "column " << c;
    EXPECT_EQ(run.screen().cell(24, 27).attribute, 0x0A);
    const auto& sounds = run.keyboard.sounds();
    ASSERT_FALSE(sounds.empty());
    EXPECT_EQ(sounds.back().kind, Sound::tone);
    EXPECT_EQ(sounds.back().hertz, 1000);
    EXPECT_EQ(sounds.back().seconds, 10 / 18.2);

    BankRun after_key;
    answer(after_key, "1");
    for (int k = 1; k <= 499; ++k) type_entry(after_key, std::to_string(k), "1");
    after_key.keyboard.type("x");
    after_key.run();
    EXPECT_TRUE(shows_option_menu(after_key));
    EXPECT_EQ(after_key.at(5, 48, 60), "Entries:  499");
}

TEST(NewEntries, FullLedgerShowsTheLimitAtOnce) {
    NewEntriesFixture f;
    f.fill(500);
    f.run.keyboard.type("x");
    f.start();
    EXPECT_EQ(f.run.row(3), entry_row(500, "500", "", "   -500.00"));
    EXPECT_EQ(f.run.row(4), padded(20, limit_message));
    EXPECT_EQ(f.run.row(5), padded(27, "PRESS A KEY TO CONTINUE."));
    EXPECT_EQ(f.bank.ledger.entry_count, 500);
}

// An end marker as the last entry (left by a correction or a loaded file)
// drops out of the ledger as soon as option 1 starts.
TEST(NewEntries, LastEntryHoldingTheEndMarkerDropsOut) {
    NewEntriesFixture f;
    f.fill(3);
    f.bank.ledger.references[3] = "/";
    f.start();
    EXPECT_EQ(f.run.row(2), padded(18, heading));
    EXPECT_EQ(f.run.row(3), entry_row(3, "/", "", "     -3.00"));
    EXPECT_EQ(f.bank.ledger.entry_count, 2);
    EXPECT_EQ(f.run.trimmed(4), "");
}

TEST(NewEntries, EndMarkerInEntryZeroOfAnEmptyLedgerRestarts) {
    NewEntriesFixture f;
    f.bank.ledger.references[0] = "/";
    EXPECT_THROW(f.start(), Restart);
    EXPECT_EQ(f.run.row(3), entry_row(0, "/", "", "      0.00"));
}

// From the bottom row on, the line end after the reference scrolls the
// screen, so the amount and the balance land on the rows below it and each
// further entry is typed on the bottom row.
TEST(NewEntries, LedgerRowsScrollAtTheBottom) {
    BankRun run;
    answer(run, "1");
    for (int k = 1; k <= 22; ++k) type_entry(run, "R" + std::to_string(k), "1");
    run.run();
    std::string row21 = padded(15, "No. 21");
    put(row21, 33, "R21");
    put(row21, 42, "1");
    put(row21, 50, "    -21.00");
    EXPECT_EQ(run.row(21), row21);
    std::string row22 = padded(15, "No. 22");
    put(row22, 33, "R22");
    EXPECT_EQ(run.row(22), row22);
    EXPECT_EQ(run.row(23), padded(42, "1"));
    EXPECT_EQ(run.row(24), padded(50, "    -22.00"));
    EXPECT_EQ(run.row(25), padded(15, "No. 23"));
    EXPECT_EQ(run.at(1, 1, 66), reference_question);
}

}  // namespace
}  // namespace abacora::testing
