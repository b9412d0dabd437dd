/*
 * Plays key scripts through option 6 of the bank tool and checks the screen, the beeps and the
 * entry count they leave behind. Each test queues its whole script first: amend puts a ledger file
 * on the run's disk and queues the load and the option, then the test adds an entry number, scan
 * keys and corrections. Nothing happens until run.run() plays the script, and the checks see just
 * the screen that stands when the keys run out or the last menu waits.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/bank/bank_keys.h"

namespace abacora::testing {
namespace {

// Loads the entries with option 2 and chooses option 6.
void amend(BankRun& run, const std::vector<FileEntry>& entries) {
    // The load queues "2" and "JUNE", so the "6" must come after it to reach the option menu with
    // the entries already in the ledger.
    load_ledger_file(run, entries);
    run.keyboard.type_line("6");
}

// Cheques "R1" to "Rn", entry k of k.
std::vector<FileEntry> cheques(int n) {
    std::vector<FileEntry> entries;
    // Reference and amount both carry k, so a row on the screen tells which stored entry it came
    // from, whatever number the scan prints beside it: cheques(3) gives R1 of 1, R2 of 2 and R3 of
    // 3.
    for (int k = 1; k <= n; ++k) entries.push_back({"R" + std::to_string(k), std::to_string(k)});
    return entries;
}

const std::string help_row =
    row_of({{1, "Use any cursor key to scan, or press . to alter, * to erase, or / to abort."}});
const std::string scan_heading_row = row_of({{20, "ENTRY     CHEQUE/CREDIT      AMOUNT"}});
const std::string impossible_row = row_of({{20, "**** IMPOSSIBLE SELECTION ****"}});

std::string entry_row(const std::string& number, const std::string& reference, const std::string& amount) {
    // The amount must come already set to its ten columns, 45 to 54, as in "      2.00"; nothing
    // here aligns it. The number is text because the scan can show a fraction.
    return row_of({{20, "No. " + number + " "}, {30, reference}, {45, amount}});
}

// The last entry line the scan has shown.
std::string shown_entry(const BankRun& run) {
    // Earlier scans stay on the screen above the newest one, so the search runs from the bottom
    // row upwards.
    for (int r = 25; r >= 1; --r)
        if (run.at(r, 20, 22) == "No.") return run.row(r);
    return "";
}

int count_rows(const BankRun& run, const std::string& row) {
    int n = 0;
    // The comparison covers the whole row, so a message with other text beside it does not count.
    for (int r = 1; r <= 25; ++r) n += run.row(r) == row;
    return n;
}

// "Entries: " and the entry count, from row 5 of the option menu.
std::string entries_on_menu(const BankRun& run) {
    const std::string row = run.trimmed(5);
    // Without "Entries:" in the row, find returns npos and substr throws std::out_of_range, so
    // this is for a screen that shows the option menu.
    return row.substr(row.find("Entries:"));
}

TEST(AmendNumberQuestion, RefusesNumbersOutsideTheLedgerThenShowsTheEntry) {
    BankRun run;
    amend(run, cheques(5));
    // 0, the entry count + 1, a negative number and one beyond 16 bits.
    for (const char* answer : {"0", "6", "-3", "40000"}) run.keyboard.type_line(answer);
    // 2.5 lies between 1 and 5 and is taken as it stands; the range test does not ask for a whole
    // number.
    run.keyboard.type_line("2.5");
    const ToolEnd exit = run.run();
    EXPECT_EQ(exit.how, Ending::input_lost);

    const std::string question = "Enter the number of the Entry to be checked? ";
    const std::string refusal = row_of({{25, "***** NO SUCH RECORD *****"}});
    std::vector<std::string> expected;
    for (const char* answer : {"0", "6", "-3", "40000"}) {
        // Every refused answer uses two rows, the question with its echo and the refusal, so the
        // four of them fill rows 1 to 8 and the accepted 2.5 stands in row 9.
        expected.push_back(row_of({{20, question + answer}}));
        expected.push_back(refusal);
    }
    expected.push_back(row_of({{20, question + "2.5"}}));
    expected.push_back(help_row);
    expected.push_back(scan_heading_row);
    // "No." shows the number as typed; the entry shown is its nearest whole
    // number, a half going to the even neighbour.
    expected.push_back(entry_row("2.5", "R2", "      2.00"));
    for (int r = 1; r <= 25; ++r) {
        // Rows below the expected ones must be blank, which catches a further question or scan
        // that should not have been drawn.
        const std::string want = r <= static_cast<int>(expected.size()) ? expected[r - 1] : blank_row;
        EXPECT_EQ(run.row(r), want) << "row " << r;
    }
    EXPECT_EQ(run.keyboard.beeps(), 4);
}

TEST(AmendScan, UpAtTheFirstEntryIsRefusedAndShowsItAgain) {
    BankRun run;
    amend(run, cheques(5));
    run.keyboard.type_line("1");
    // Up from entry 1 would lead to 0. The position stays at 1, and the help, the heading and the
    // entry are drawn once more below the refusal.
    run.keyboard.press(keys::up);
    run.run();

    const std::vector<std::string> expected = {
        row_of({{20, "Enter the number of the Entry to be checked? 1"}}),
        help_row,
        scan_heading_row,
        entry_row("1", "R1", "      1.00"),
        blank_row,
        impossible_row,
        help_row,
        scan_heading_row,
        entry_row("1", "R1", "      1.00"),
    };
    for (int r = 1; r <= static_cast<int>(expected.size()); ++r) EXPECT_EQ(run.row(r), expected[r - 1]) << "row " << r;
    EXPECT_EQ(run.keyboard.beeps(), 1);
}

TEST(AmendScan, CursorKeysAndTheirCapitalLettersMoveWithinTheLedger) {
    struct Case {
        const char* name;
        // Typed at the number question as a line, so a case can start from a fraction.
        std::string start;
        std::vector<Key> keys;
        std::string shown;  // the last entry line
        int refusals;
    };
    // Up and down move by one, left and right by ten, and a move that would leave 1 to 30 is
    // refused whole, not cut short at the end: left from 5 would give -5, right from 25 would give
    // 35. The capitals P, P, H, M, K step 7, 8, 9, 8, 18, 8. From 2.5, down gives 3.5, whose half
    // goes to the even entry 4.
    const std::vector<Case> cases = {
        {"down at the last entry", "30", {keys::down}, entry_row("30", "R30", "     30.00"), 1},
        {"left from 5 of 30", "5", {keys::left}, entry_row("5", "R5", "      5.00"), 1},
        {"right from 5 of 30", "5", {keys::right}, entry_row("15", "R15", "     15.00"), 0},
        {"left back by ten", "15", {keys::left}, entry_row("5", "R5", "      5.00"), 0},
        {"down twice, up once", "7", {keys::down, keys::down, keys::up}, entry_row("8", "R8", "      8.00"), 0},
        {"capitals P, P, H, M, K", "7", {Key{'P'}, Key{'P'}, Key{'H'}, Key{'M'}, Key{'K'}}, entry_row("8", "R8", "      8.00"), 0},
        {"small letters do not move", "7", {Key{'p'}, Key{'h'}, Key{'m'}, Key{'k'}}, entry_row("7", "R7", "      7.00"), 0},
        {"the fraction is kept", "2.5", {keys::down}, entry_row("3.5", "R4", "      4.00"), 0},
        {"right beyond the end", "25", {keys::right}, entry_row("25", "R25", "     25.00"), 1},
    };
    for (const Case& c : cases) {
        BankRun run;
        // Thirty entries leave room for a step of ten in both directions; a fresh run per case
        // starts the beeps and the screen anew.
        amend(run, cheques(30));
        run.keyboard.type_line(c.start);
        for (const Key key : c.keys) run.keyboard.press(key);
        run.run();
        EXPECT_EQ(shown_entry(run), c.shown) << c.name;
        EXPECT_EQ(run.keyboard.beeps(), c.refusals) << c.name;
        EXPECT_EQ(count_rows(run, impossible_row), c.refusals) << c.name;
    }
}

TEST(AmendScan, SlashReturnsToTheOptionMenuWithTheLedgerUnchanged) {
    BankRun run;
    amend(run, cheques(5));
    run.keyboard.type_line("3");
    // The scan acts on a single key, so no Enter follows; the number question and the menu take
    // whole lines.
    run.keyboard.type("/");
    run.run();
    EXPECT_TRUE(shows_option_menu(run));
    EXPECT_EQ(entries_on_menu(run), "Entries:  5");
}

// After an erase the scan stands where it stood, and is refused once (a beep
// and "IMPOSSIBLE SELECTION") when that is beyond the new last entry.
TEST(AmendErase, TheScanShowsWhatTakesTheErasedEntrysPlace) {
    struct Case {
        const char* name;
        int entries;
        const char* erased;
        std::string shown;
        int refusals;
    };
    // The number stays while the entries move: with 3 of 5 erased, position 3 now holds R4 of
    // 4.00, so reference and amount have moved together. With 5 of 5 erased, position 5 exceeds
    // the new count of 4, and the refusal brings the scan back to 4.
    const Case cases[] = {
        {"entry 3 of 5: the former fourth", 5, "3", entry_row("3", "R4", "      4.00"), 0},
        {"the last: the new last", 5, "5", entry_row("4", "R4", "      4.00"), 1},
        // Entry 0 lies outside the ledger: the empty reference and 0.
        {"the only entry: entry 0", 1, "1", entry_row("0", "", "      0.00"), 1},
    };
    for (const Case& c : cases) {
        BankRun run;
        amend(run, cheques(c.entries));
        run.keyboard.type_line(c.erased);
        run.keyboard.type("*");
        run.run();
        EXPECT_EQ(shown_entry(run), c.shown) << c.name;
        EXPECT_EQ(count_rows(run, impossible_row), c.refusals) << c.name;
        EXPECT_EQ(run.keyboard.beeps(), c.refusals) << c.name;
    }
}

TEST(AmendErase, LaterEntriesMoveDownAndTheCountFalls) {
    BankRun run;
    amend(run, cheques(5));
    run.keyboard.type_line("3");
    run.keyboard.type("*");
    // Four entries remain, so the first down reaches entry 4 and the second, which would reach 5,
    // is refused.
    run.keyboard.press(keys::down);
    run.keyboard.press(keys::down);
    run.keyboard.type("/");
    run.run();
    EXPECT_TRUE(shows_option_menu(run));
    EXPECT_EQ(entries_on_menu(run), "Entries:  4");
}

TEST(AmendErase, OnAnEmptyLedgerNothingMovesAndNothingIsErased) {
    BankRun run;
    amend(run, cheques(1));
    run.keyboard.type_line("1");
    run.keyboard.type("*");  // leaves the ledger empty
    run.keyboard.press(keys::up);
    run.keyboard.press(keys::right);
    run.keyboard.type("*");  // nothing left: refused
    run.keyboard.type("/");
    run.keyboard.type_line("3");  // the menu refuses to save an empty ledger
    run.run();
    // The erase of the only entry and the two moves are refused by the range
    // test; the refused erase beeps and its range test beeps again; then the
    // menu's "NO DATA".
    EXPECT_EQ(run.keyboard.beeps(), 1 + 2 + 2 + 1);
    // The leading blanks count here: 29 of them put the message at column 30.
    EXPECT_EQ(run.trimmed(5), std::string(29, ' ') + "***** NO DATA *****");
}

TEST(AmendErase, EmptyLedgerEntryCountStaysZero) {
    BankRun run;
    amend(run, cheques(1));
    run.keyboard.type_line("1");
    // The first star erases the only entry and the second meets an empty ledger, where the count
    // must not fall to -1.
    run.keyboard.type("**");
    run.keyboard.type("/");
    run.run();
    EXPECT_TRUE(shows_option_menu(run));
    EXPECT_EQ(entries_on_menu(run), "Entries:  0");
}

TEST(AmendScan, ExtendedKeysWithTheCodesOfDotAndSlashLeadToTheCorrection) {
    for (const char scan_code : {'\x2e', '\x2f'}) {
        BankRun run;
        amend(run, cheques(5));
        run.keyboard.type_line("2");
        // A Key made from a ScanCode is an extended key, not the character with the same code. The
        // one with the code of "/" must therefore not abort as the typed "/" does.
        run.keyboard.press(Key{static_cast<ScanCode>(scan_code)});
        run.run();
        EXPECT_FALSE(shows_option_menu(run)) << int{scan_code};
        // Rows 1 to 4 hold the number question, the help, the heading and the entry, and row 5 is
        // blank, so the correction starts in row 6.
        EXPECT_EQ(run.row(6), row_of({{20, "**** Enter correction. ****"}})) << int{scan_code};
        EXPECT_EQ(run.row(7), row_of({{20, "Enter Cheque No. or C for Credit"}})) << int{scan_code};
    }
}

TEST(AmendCorrection, ShowsItsQuestionsAndThenTheCorrectedEntry) {
    BankRun run;
    amend(run, cheques(5));
    run.keyboard.type_line("2");
    run.keyboard.type(".");
    // The two answers are lines, reference first and then amount, while the dot before them is a
    // single key.
    run.keyboard.type_line("C");
    run.keyboard.type_line("75.5");
    run.run();

    const std::vector<std::string> expected = {
        row_of({{20, "Enter the number of the Entry to be checked? 2"}}),
        help_row,
        scan_heading_row,
        entry_row("2", "R2", "      2.00"),
        blank_row,
        row_of({{20, "**** Enter correction. ****"}}),
        row_of({{20, "Enter Cheque No. or C for Credit  C"}}),
        row_of({{20, "Enter Cheque or Credit amount  ? 75.5"}}),
        help_row,
        scan_heading_row,
        entry_row("2", "C", "     75.50"),
    };
    // The corrected entry ends in row 11 under the same number 2, now with the new reference and
    // 75.50; rows 12 to 25 must be blank.
    for (int r = 1; r <= 25; ++r) {
        const std::string want = r <= static_cast<int>(expected.size()) ? expected[r - 1] : blank_row;
        EXPECT_EQ(run.row(r), want) << "row " << r;
    }
}

TEST(AmendCorrection, TurningAChequeIntoACreditChangesTheListedBalances) {
    BankRun run;
    amend(run, {{"C", "900"}, {"417", "100"}, {"418", "50"}});
    run.keyboard.type_line("2");
    run.keyboard.type(".");
    // A small c marks a credit as the capital does.
    run.keyboard.type_line("c");
    run.keyboard.type_line("100");
    run.keyboard.type("/");
    run.keyboard.type_line("4");
    run.run();
    // With 417 as a cheque the balances would run 900, 800, 750. As a credit it adds its 100,
    // giving 900 + 100 = 1,000, and the cheque 418 after it leaves 1,000 - 50 = 950, so the later
    // balance must follow the change too.
    EXPECT_EQ(run.at(3, 45, 54), "  1,000.00");
    EXPECT_EQ(run.at(4, 45, 54), "    950.00");
}

TEST(AmendCorrection, RefusesAReferenceTooLongEmptyOrWithADoubleQuote) {
    BankRun run;
    amend(run, cheques(5));
    run.keyboard.type_line("2");
    run.keyboard.type(".");
    run.keyboard.type_line("ABCDEFGHIJKLM");  // 13 characters
    run.keyboard.type_line("");
    run.keyboard.type_line("A\"B");
    run.keyboard.type_line(" 12 blanks  ");  // exactly 12, blanks kept
    // Taken as the amount: the three refusals before it each repeat the reference question alone,
    // and the sign is kept.
    run.keyboard.type_line("-3");
    run.run();

    const std::string reference_question = "Enter Cheque No. or C for Credit  ";
    const std::vector<std::string> expected = {
        row_of({{20, "**** Enter correction. ****"}}),
        row_of({{20, reference_question + "ABCDEFGHIJKLM"}}),
        row_of({{1, "#### TOO LONG OR SHORT ####"}}),
        row_of({{20, reference_question}}),
        row_of({{1, "#### TOO LONG OR SHORT ####"}}),
        row_of({{20, reference_question + "A\"B"}}),
        row_of({{1, "#### NO QUOTES (\") ALLOWED ####"}}),
        row_of({{20, reference_question + " 12 blanks  "}}),
        row_of({{20, "Enter Cheque or Credit amount  ? -3"}}),
        help_row,
        scan_heading_row,
        entry_row("2", " 12 blanks", "     -3.00"),
    };
    // The correction begins in row 6, hence the offset between screen row and index.
    for (int r = 6; r < 6 + static_cast<int>(expected.size()); ++r)
        EXPECT_EQ(run.row(r), expected[r - 6]) << "row " << r;
    EXPECT_EQ(run.keyboard.beeps(), 3);
}

}  // namespace
}  // namespace abacora::testing
