// One main path through each tool, run by the built program under tmux at
// 80 x 25 and read back as a user sees it: the whole screen where the path
// stops, and the printer file and data file it leaves.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "tests/terminal/pty_process.h"
#include "tests/terminal/tmux_session.h"

namespace abacora::testing {
namespace {

using Rows = std::vector<std::string>;
constexpr int columns = 80;
constexpr int rows = 25;

// A row as the pane shows it: each text at its column (from 1), blanks
// between, none at the end.
std::string row_of(const std::vector<std::pair<int, std::string>>& pieces) {
    std::string row;
    for (const auto& [column, text] : pieces) {
        row.resize(column - 1, ' ');
        row += text;
    }
    row.erase(row.find_last_not_of(' ') + 1);
    return row;
}

// A whole screen from its rows that hold something, by row number.
Rows screen_of(const std::vector<std::pair<int, std::string>>& filled) {
    Rows screen(rows);
    for (const auto& [row, text] : filled) screen[row - 1] = text;
    return screen;
}

std::string file_bytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

bool holds(const Rows& screen, int row, const std::string& text) {
    return static_cast<int>(screen.size()) >= row && screen[row - 1] == text;
}

class ToolPathTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tmux_installed()) << "the terminal tests need tmux (apt-get install tmux)";
    }

    // The program started in the temporary directory, its printer a file
    // there; the title screen is up when this returns.
    TmuxSession& start() {
        const std::string command =
            "ABACORA_PRINTER='" + printer_file() + "' '" + std::string(ABACORA_BINARY) + "'";
        tmux_ = std::make_unique<TmuxSession>(command, columns, rows, directory.path());
        EXPECT_TRUE(wait_until_row(15, row_of({{32, "4 = Abort to DOS."}}))) << shown(tmux_->rows());
        return *tmux_;
    }

    bool wait_until_row(int row, const std::string& text) {
        return tmux_->wait_for([&](const Rows& screen) { return holds(screen, row, text); });
    }

    // Waits for the whole screen; on a mismatch the test shows both.
    void expect_screen(const Rows& expected) {
        const bool shown_in_time = tmux_->wait_for([&](const Rows& screen) { return screen == expected; });
        EXPECT_TRUE(shown_in_time) << "wanted:\n" << shown(expected) << "shown:\n" << shown(tmux_->rows());
    }

    // Back to the title screen by the tool's own way out, then "4".
    void end_at_title() {
        ASSERT_TRUE(wait_until_row(15, row_of({{32, "4 = Abort to DOS."}}))) << shown(tmux_->rows());
        tmux_->press("4");
        EXPECT_EQ(tmux_->wait_for_status(), 0);
    }

    std::string printer_file() const { return directory.path() + "/out.prn"; }

    TemporaryDirectory directory;
    std::unique_ptr<TmuxSession> tmux_;
};

const std::string total_rule(80, '-');

// Row 5 of the bank tool's option menu.
std::string file_row(const std::string& file, int entries) {
    const std::string text = "Current File: " + file + std::string(15, ' ') + "Entries:  " + std::to_string(entries);
    return row_of({{15, text}});
}

TEST_F(ToolPathTest, RecallAdderTapeWithSubtotalAndFinalTotal) {
    TmuxSession& tmux = start();
    tmux.press("1");
    for (const char* line : {"100", "200", "S", "50", "T"}) tmux.type_line(line);
    expect_screen(screen_of({
        {1, row_of({{27, "TALLYMAC ADDER."}})},
        {3, "Enter T for a Total or S for a Sub-total or R for revision to check/alter data."},
        {4, row_of({{25, "Starting Total= 0"}, {60, "TOTAL"}})},
        {5, row_of({{30, "      100.00"}, {54, "      100.00"}})},
        {6, row_of({{30, "      200.00"}, {54, "      300.00"}})},
        {7, row_of({{31, "Sub Total"}})},
        {8, row_of({{30, "      300.00"}})},
        {9, row_of({{30, "----------"}})},
        {10, row_of({{54, "      300.00"}})},
        {11, row_of({{30, "       50.00"}, {54, "      350.00"}})},
        {12, row_of({{29, "Final Total"}})},
        {13, row_of({{30, "      350.00"}})},
        {14, total_rule},
        {15, "ENTER:- 1 = Check Entries  2 = Printout  3 = Restart  4 = Change Type of Adder."},
    }));
    tmux.type_line("4");  // back to the title screen
    end_at_title();
}

TEST_F(ToolPathTest, ColumnAdderSheetAndItsPrintoutToAFilePrinter) {
    TmuxSession& tmux = start();
    tmux.press("2");
    ASSERT_TRUE(wait_until_row(10, row_of({{30, "7 COLUMN ADDER"}}))) << shown(tmux.rows());
    tmux.press("x");  // any key starts the sheet
    for (const char* entry : {"12.5", "7", "S", "30", "T", "5", "P"}) tmux.type_line(entry);
    const Rows sheet = screen_of({
        {1, row_of({{5, "Total= 0"}, {18, "Total= 0"}})},
        {2, row_of({{1, "       12.50"}, {14, "        5.00"}})},
        {3, row_of({{1, "        7.00"}, {14, "        5.00T"}})},
        {4, row_of({{1, "       19.50S"}})},
        {5, row_of({{1, "       30.00"}})},
        {6, row_of({{1, "       49.50T"}})},
        {23, row_of({{72, "S-P-R"}})},
    });
    expect_screen(sheet);

    tmux.press("S");  // leaves the tool
    end_at_title();
    // A carriage return and a line end, the rows down to the one below the
    // deepest figure (row 5) as 80 characters each, the form feed.
    std::string paper = "\r\n\r\n";
    for (int row = 1; row <= 6; ++row) {
        const std::string& text = sheet[row - 1];
        paper += text + std::string(columns - text.size(), ' ') + "\r\n";
    }
    paper += "\f\r\n";
    EXPECT_EQ(file_bytes(printer_file()), paper);
}

TEST_F(ToolPathTest, BankEntriesSaveLoadAndPreview) {
    TmuxSession& tmux = start();
    tmux.press("3");
    const std::string menu_end = row_of({{27, "7 = Abort or Restart"}});
    ASSERT_TRUE(wait_until_row(17, menu_end)) << shown(tmux.rows());

    tmux.type_line("1");
    for (const char* line : {"C", "900", "417", "250.75"}) tmux.type_line(line);
    expect_screen(screen_of({
        {1, "Enter Cheque No. or C for Credit or enter / to return to menu."},
        {2, row_of({{18, "Entry  Cheque/Credit   Amount       BALANCE"}})},
        {3, row_of({{15, "No. 0"}, {56, "0.00"}})},
        {4, row_of({{15, "No. 1"}, {32, "C"}, {42, "900"}, {50, "    900.00"}})},
        {5, row_of({{15, "No. 2"}, {32, "417"}, {42, "250.75"}, {50, "    649.25"}})},
        {6, row_of({{15, "No. 3"}})},
    }));
    tmux.type_line("/");
    ASSERT_TRUE(wait_until_row(5, file_row("None", 2)))
        << shown(tmux.rows());

    tmux.type_line("3");
    ASSERT_TRUE(wait_until_row(5, "*** NO PREVIOUS DATA FILES ***")) << shown(tmux.rows());
    tmux.type_line("JUNE");
    ASSERT_TRUE(wait_until_row(5, file_row("JUNE.DAT", 2)))
        << shown(tmux.rows());
    EXPECT_EQ(file_bytes(directory.path() + "/JUNE.DAT"), "\"\",0\r\n\"C\",900\r\n\"417\",250.75\r\n");

    // Erase the ledger in memory, then load it back from the file.
    tmux.type_line("7");
    tmux.type_line("2");
    ASSERT_TRUE(wait_until_row(5, file_row("JUNE.DAT", 0)))
        << shown(tmux.rows());
    tmux.type_line("2");
    ASSERT_TRUE(wait_until_row(5, "JUNE    .DAT")) << shown(tmux.rows());
    tmux.type_line("JUNE");
    ASSERT_TRUE(wait_until_row(5, file_row("JUNE.DAT", 2)))
        << shown(tmux.rows());

    tmux.type_line("4");
    expect_screen(screen_of({
        {1, row_of({{5, "ENTRY  CHEQUE/CREDIT         AMOUNT         BALANCE"}})},
        {2, row_of({{5, " 1  ="}, {18, "C"}, {30, "    900.00"}, {45, "    900.00"}})},
        {3, row_of({{5, " 2  ="}, {18, "417"}, {30, "    250.75"}, {45, "    649.25"}})},
        {4, row_of({{27, "PRESS A KEY TO CONTINUE."}})},
    }));
    tmux.press("x");
    ASSERT_TRUE(wait_until_row(17, menu_end)) << shown(tmux.rows());
    tmux.type_line("7");
    tmux.type_line("3");  // restarts the program
    end_at_title();
}

}  // namespace
}  // namespace abacora::testing
