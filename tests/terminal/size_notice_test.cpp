// Keys typed while the terminal is too small for the screen, watched under
// tmux: the notice hides what they would do, so they are dropped, and only
// Ctrl+C counts, ending the program at once.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/terminal/pty_process.h"
#include "tests/terminal/tmux_session.h"

namespace abacora::testing {
namespace {

using Rows = std::vector<std::string>;

bool row_holds(const Rows& rows, int row, const std::string& part) {
    return static_cast<int>(rows.size()) >= row && rows[row - 1].find(part) != std::string::npos;
}

bool any_row_holds(const Rows& rows, const std::string& part) {
    for (const std::string& row : rows)
        if (row.find(part) != std::string::npos) return true;
    return false;
}

std::string file_text(const std::string& path) {
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

class SizeNoticeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tmux_installed()) << "the terminal tests need tmux (apt-get install tmux)";
    }

    // The program between two readings of the terminal's modes, its own
    // status kept for the session's status file.
    std::string abacora_between_modes() const {
        return std::string("stty -g > modes-before; '") + ABACORA_BINARY +
               "'; status=$?; stty -g > modes-after; (exit $status)";
    }

    bool notice_shows(TmuxSession& tmux, const std::string& size) {
        return tmux.wait_for([&](const Rows& rows) { return any_row_holds(rows, size); });
    }

    TemporaryDirectory directory;
};

TEST_F(SizeNoticeTest, KeysTypedWhileTheNoticeShowsAreDropped) {
    TmuxSession tmux(abacora_between_modes(), 80, 24, directory.path());
    ASSERT_TRUE(notice_shows(tmux, "80 x 24")) << shown(tmux.rows());
    tmux.press("4");
    // A size that still needs the notice: once it shows, the 4 typed before
    // it has been read.
    tmux.resize(80, 23);
    ASSERT_TRUE(notice_shows(tmux, "80 x 23")) << shown(tmux.rows());

    tmux.resize(80, 25);
    ASSERT_TRUE(tmux.wait_for([](const Rows& rows) { return row_holds(rows, 15, "4 = Abort to DOS."); }))
        << shown(tmux.rows());
    tmux.press("2");
    EXPECT_TRUE(tmux.wait_for([](const Rows& rows) { return row_holds(rows, 10, "7 COLUMN ADDER"); }))
        << "the program does not take keys after the notice\n" << shown(tmux.rows());
}

TEST_F(SizeNoticeTest, CtrlCAtTheNoticeEndsTheProgramAsAnInterruptWould) {
    TmuxSession tmux(abacora_between_modes(), 80, 24, directory.path());
    ASSERT_TRUE(notice_shows(tmux, "80 x 24")) << shown(tmux.rows());
    tmux.press("C-c");
    EXPECT_EQ(tmux.wait_for_status(), 128 + SIGINT);
    const std::string before = file_text(directory.path() + "/modes-before");
    EXPECT_FALSE(before.empty());
    EXPECT_EQ(file_text(directory.path() + "/modes-after"), before) << "the terminal's modes are not restored";
}

}  // namespace
}  // namespace abacora::testing
