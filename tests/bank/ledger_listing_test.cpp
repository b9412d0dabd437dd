#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/bank/bank_keys.h"

namespace abacora::testing {
namespace {

// Loads the entries with option 2.
void load(BankRun& run, const std::vector<FileEntry>& entries) {
    load_ledger_file(run, entries);
}

// Cheques "R1" to "Rn" of 1 each.
std::vector<FileEntry> cheques_of_one(int n) {
    std::vector<FileEntry> entries;
    for (int k = 1; k <= n; ++k) entries.push_back({"R" + std::to_string(k), "1"});
    return entries;
}

// A printed line: the same texts, no trailing blanks, then 13 and 10.
std::string printed_line(const Pieces& pieces) {
    std::string line(120, ' ');
    for (const auto& [column, text] : pieces) line.replace(column - 1, text.size(), text);
    line.erase(line.find_last_not_of(' ') + 1);
    return line + "\r\n";
}

const std::string heading = "ENTRY  CHEQUE/CREDIT         AMOUNT         BALANCE";
const std::string pause_row = row_of({{27, "PRESS A KEY TO CONTINUE."}});

TEST(LedgerPreview, ListsEveryEntryWithItsBalanceUnderTheHeading) {
    BankRun run;
    load(run, {{"C", "900"},
               {"417", "250.75"},
               {"c", "100"},
               {"CR", "50"},
               {"418", "-20"},
               {"C", "1500000"},
               {"ABCDEFGHIJKL", "2000000"}});
    run.keyboard.type_line("4");
    run.run();

    const std::vector<std::string> expected = {
        row_of({{5, heading}}),
        row_of({{5, " 1  = "}, {18, "C"}, {30, "    900.00"}, {45, "    900.00"}}),
        row_of({{5, " 2  = "}, {18, "417"}, {30, "    250.75"}, {45, "    649.25"}}),
        row_of({{5, " 3  = "}, {18, "c"}, {30, "    100.00"}, {45, "    749.25"}}),
        // "CR" is a cheque.
        row_of({{5, " 4  = "}, {18, "CR"}, {30, "     50.00"}, {45, "    699.25"}}),
        // A negative cheque raises the balance.
        row_of({{5, " 5  = "}, {18, "418"}, {30, "    -20.00"}, {45, "    719.25"}}),
        // Too wide for the mask: the "%" form pushes on past column 39.
        row_of({{5, " 6  = "}, {18, "C"}, {30, "%1,500,000.00"}, {45, "%1,500,719.25"}}),
        row_of({{5, " 7  = "}, {18, "ABCDEFGHIJKL"}, {30, "%2,000,000.00"}, {45, "%-499,280.75"}}),
        pause_row,
    };
    for (int r = 1; r <= 25; ++r) {
        const std::string want = r <= static_cast<int>(expected.size()) ? expected[r - 1] : blank_row;
        EXPECT_EQ(run.row(r), want) << "row " << r;
    }
    EXPECT_EQ(run.screen().viewport_top(), 2);
    EXPECT_EQ(run.paper.bytes(), "");
    EXPECT_EQ(run.keyboard.beeps(), 0);
}

// A balance beyond the range of an amount is error 6 where it is added,
// before its entry's line.
TEST(LedgerPreview, BalanceBeyondTheRangeOfAnAmountEndsTheProgramBeforeItsLine) {
    BankRun run;
    load(run, {{"C", "3E+38"}, {"C", "3E+38"}, {"417", "1"}});
    run.keyboard.type_line("4");
    EXPECT_EQ(run.run().how, Ending::normal);
    EXPECT_EQ(run.row(2), row_of({{5, " 1  = "}, {18, "C"}, {30, "% 300000.00E+33"}, {45, "% 300000.00E+33"}}));
    EXPECT_EQ(run.row(3), row_of({{1, "*** ERROR  6  LINE  4500"}}));
    EXPECT_EQ(run.row(4), blank_row);
}

TEST(LedgerPreview, EndsWithTheWholeScreenForTheOptionMenu) {
    BankRun run;
    load(run, {{"C", "900"}});
    run.keyboard.type_line("4");
    run.keyboard.type("x");
    run.run();
    EXPECT_TRUE(shows_option_menu(run));
    EXPECT_EQ(run.screen().viewport_top(), 1);
    EXPECT_EQ(run.screen().viewport_bottom(), 25);
}

// The listing pauses after every 22nd entry and once more at its end; the
// option menu only comes back after the last of those keys.
TEST(LedgerPreview, PausesEveryTwentyTwoEntriesAndAtTheEnd) {
    struct Case {
        int entries;
        int keys;
    };
    for (const Case c : {Case{21, 1}, Case{22, 2}, Case{45, 3}}) {
        for (int given = c.keys - 1; given <= c.keys; ++given) {
            BankRun run;
            load(run, cheques_of_one(c.entries));
            run.keyboard.type_line("4");
            run.keyboard.type(std::string(given, 'x'));
            run.run();
            EXPECT_EQ(shows_option_menu(run), given == c.keys)
                << c.entries << " entries, " << given << " keys";
        }
    }
}

TEST(LedgerPreview, PauseAfterEntryTwentyTwoStandsUnderItAndRowOneStaysPut) {
    BankRun run;
    load(run, cheques_of_one(22));
    run.keyboard.type_line("4");
    run.keyboard.type("x");
    run.run();
    // Entries 1 to 22 filled rows 2 to 23, the first pause row 24; the final
    // pause on row 25 scrolled the window by one, under the fixed heading.
    EXPECT_EQ(run.row(1), row_of({{5, heading}}));
    EXPECT_EQ(run.row(2), row_of({{5, " 2  = "}, {18, "R2"}, {30, "      1.00"}, {45, "     -2.00"}}));
    EXPECT_EQ(run.row(22), row_of({{5, " 22  = "}, {18, "R22"}, {30, "      1.00"}, {45, "    -22.00"}}));
    EXPECT_EQ(run.row(23), pause_row);
    EXPECT_EQ(run.row(24), pause_row);
    EXPECT_EQ(run.row(25), blank_row);
}

TEST(LedgerPrintout, PrintsHeadingEntriesAndAClosingLine) {
    BankRun run;
    load(run, {{"C", "900"}, {"417", "250.75"}});
    run.keyboard.type_line("5");
    run.run();

    EXPECT_EQ(run.row(1), row_of({{20, "****** CHECK THE PRINTER IS READY ******"}}));
    // The first entry is printed over the heading on row 2; the last letter of
    // "BALANCE" is beyond the entry line and stays.
    EXPECT_EQ(run.row(2), row_of({{5, " 1  = "}, {18, "C"}, {30, "    900.00"}, {45, "    900.00"}, {55, "E"}}));
    EXPECT_EQ(run.row(3), row_of({{5, " 2  = "}, {18, "417"}, {30, "    250.75"}, {45, "    649.25"}}));
    EXPECT_EQ(run.row(4), pause_row);
    EXPECT_EQ(run.keyboard.beeps(), 1);

    const std::string expected = printed_line({{5, heading}}) +
                                 printed_line({{5, " 1  = "}, {12, "C"}, {30, "    900.00"}, {45, "    900.00"}}) +
                                 printed_line({{5, " 2  = "}, {12, "417"}, {30, "    250.75"}, {45, "    649.25"}}) +
                                 "\r\n\r\n";
    EXPECT_EQ(run.paper.bytes(), expected);
}

TEST(LedgerPrintout, EntryOneHundredPrintsItsReferenceOnTheNextLine) {
    BankRun run;
    load(run, cheques_of_one(100));
    run.keyboard.type_line("5");
    run.keyboard.type("xxxx");  // the pauses after 22, 44, 66 and 88
    run.run();

    const std::string tail = printed_line({{5, " 99  = "}, {12, "R99"}, {30, "      1.00"}, {45, "    -99.00"}}) +
                             "     100  = \r\n" +
                             printed_line({{12, "R100"}, {30, "      1.00"}, {45, "   -100.00"}}) + "\r\n\r\n";
    const std::string& bytes = run.paper.bytes();
    ASSERT_GE(bytes.size(), tail.size());
    EXPECT_EQ(bytes.substr(bytes.size() - tail.size()), tail);
    // On the screen the reference still has room on the entry's own line.
    EXPECT_EQ(run.row(23), row_of({{5, " 100  = "}, {18, "R100"}, {30, "      1.00"}, {45, "   -100.00"}}));
}

// The heading goes to paper first (4 blanks, 51 characters, 13 and 10);
// the fault strikes in the middle of the first entry's printed line.
constexpr std::size_t bytes_before_fault = 57 + 13;

TEST(LedgerPrintout, DeviceFaultReportsWhereTheCursorStandsThenReturnsToTheMenu) {
    BankRun run;
    load(run, {{"C", "900"}, {"417", "250.75"}});
    run.paper.fail_after(bytes_before_fault, err::device_fault);
    run.keyboard.type_line("5");
    run.run();

    EXPECT_EQ(run.row(2), row_of({{5, " 1  = "}, {18, "C"}, {30, "    900.00"}, {45, "    900.00"}, {55, "E"}}));
    EXPECT_EQ(run.row(3), blank_row);
    EXPECT_EQ(run.row(4), row_of({{1, "########## ACTIVATE THE PRINTER #########"}}));
    EXPECT_EQ(run.row(5), pause_row);
    EXPECT_EQ(run.keyboard.beeps(), 2);
    EXPECT_EQ(run.paper.bytes().size(), bytes_before_fault);
    EXPECT_EQ(run.paper.bytes().substr(0, 57), printed_line({{5, heading}}));
}

TEST(LedgerPrintout, AfterADeviceFaultTheWholeScreenIsTheViewportAgain) {
    BankRun run;
    load(run, {{"C", "900"}, {"417", "250.75"}});
    run.paper.fail_after(bytes_before_fault, err::device_fault);
    run.keyboard.type_line("5");
    run.keyboard.type("x");
    run.keyboard.type_line("1");  // new entries asks its question on row 1
    run.run();

    EXPECT_EQ(run.screen().viewport_top(), 1);
    EXPECT_EQ(run.trimmed(1), "Enter Cheque No. or C for Credit or enter / to return to menu.");
    EXPECT_EQ(run.paper.bytes().size(), bytes_before_fault);
}

TEST(LedgerPrintout, OutOfPaperEndsTheProgramInTheListingSection) {
    BankRun run;
    load(run, {{"C", "900"}, {"417", "250.75"}});
    run.paper.fail_after(bytes_before_fault, err::out_of_paper);
    run.keyboard.type_line("5");
    const ToolEnd exit = run.run();

    EXPECT_EQ(exit.how, Ending::normal);
    EXPECT_EQ(run.row(3), row_of({{1, "*** ERROR  27"}, {29, "LINE  4500"}}));
}

}  // namespace
}  // namespace abacora::testing
