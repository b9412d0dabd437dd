// Data files with accented names, run by the built program under tmux: the
// bank tool lists a name by its characters in the encoding of the user's
// locale, loads the file by the name as listed and typed back, and saves a
// typed name in that encoding. The terminal shows UTF-8 whatever the locale.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "tests/terminal/pty_process.h"
#include "tests/terminal/tmux_session.h"

namespace abacora::testing {
namespace {

using Rows = std::vector<std::string>;

const std::string ledger = "\"\",0\r\n\"C\",900\r\n";

struct LocaleCase {
    const char* locale;
    // How the option menu shows the name of the file "ü.DAT" in UTF-8 as
    // the current file, and its entry in the listing.
    std::string shown;
    std::string listed;
    // The file that a save to "é" makes.
    std::string saved;
};

const LocaleCase locale_cases[] = {
    {"C.UTF-8", "\u00fc", "\u00fc       .DAT", "\xc3\xa9.DAT"},
    // Only ASCII is the C locale's: the name shows as its two bytes, ├╝, and
    // a typed é is saved as its code page byte.
    {"C", "\u251c\u255d", "\u251c\u255d      .DAT", "\x82.DAT"},
};

void PrintTo(const LocaleCase& c, std::ostream* out) { *out << c.locale; }

std::string file_bytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

bool row_is(const Rows& screen, int row, const std::string& text) {
    return static_cast<int>(screen.size()) >= row && screen[row - 1] == text;
}

class FileNamesTest : public ::testing::TestWithParam<LocaleCase> {
protected:
    void SetUp() override {
        ASSERT_TRUE(tmux_installed()) << "the terminal tests need tmux (apt-get install tmux)";
    }

    bool wait_until_row(int row, const std::string& text) {
        return tmux_->wait_for([&](const Rows& screen) { return row_is(screen, row, text); });
    }

    TemporaryDirectory directory;
    std::unique_ptr<TmuxSession> tmux_;
};

TEST_P(FileNamesTest, TheBankListsLoadsAndSavesNamesInTheLocalesEncoding) {
    const LocaleCase& c = GetParam();
    std::ofstream(directory.path() + "/\xc3\xbc.DAT", std::ios::binary) << ledger;
    const std::string command = "LC_ALL=" + std::string(c.locale) + " ABACORA_PRINTER='" + directory.path() +
                                "/out.prn' '" + std::string(ABACORA_BINARY) + "'";
    tmux_ = std::make_unique<TmuxSession>(command, 80, 25, directory.path());
    const std::string menu_end = std::string(26, ' ') + "7 = Abort or Restart";
    ASSERT_TRUE(wait_until_row(15, std::string(31, ' ') + "4 = Abort to DOS.")) << shown(tmux_->rows());
    tmux_->press("3");
    ASSERT_TRUE(wait_until_row(17, menu_end)) << shown(tmux_->rows());

    tmux_->type_line("2");
    ASSERT_TRUE(wait_until_row(5, c.listed)) << shown(tmux_->rows());
    tmux_->type_line(c.shown);
    const std::string file_row =
        std::string(14, ' ') + "Current File: " + c.shown + ".DAT" + std::string(15, ' ') + "Entries:  1";
    ASSERT_TRUE(wait_until_row(5, file_row)) << shown(tmux_->rows());

    tmux_->type_line("3");
    ASSERT_TRUE(wait_until_row(5, c.listed)) << shown(tmux_->rows());
    tmux_->type_line("\u00e9");
    ASSERT_TRUE(wait_until_row(17, menu_end)) << shown(tmux_->rows());
    EXPECT_EQ(file_bytes(directory.path() + "/" + c.saved), ledger);

    tmux_->type_line("7");
    tmux_->type_line("3");  // restarts the program
    ASSERT_TRUE(wait_until_row(15, std::string(31, ' ') + "4 = Abort to DOS.")) << shown(tmux_->rows());
    tmux_->press("4");
    EXPECT_EQ(tmux_->wait_for_status(), 0);
}

INSTANTIATE_TEST_SUITE_P(Locales, FileNamesTest, ::testing::ValuesIn(locale_cases),
                         [](const ::testing::TestParamInfo<LocaleCase>& param) {
                             return std::string(param.param.locale) == "C" ? "C" : "Utf8";
                         });

}  // namespace
}  // namespace abacora::testing
