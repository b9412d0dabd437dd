// Ctrl+C wherever the program asks for a key ends it with the break notice,
// as it does while a line is edited; the notices' own key waits take it as
// their key.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/program_run.h"

namespace abacora::testing {
namespace {

struct KeyPoll {
    const char* where;
    // The keys that bring the program to the poll.
    std::function<void(HeadlessPlatform&)> reach;
    // The row of "*Break*" at the end: the cursor's row at the poll, or
    // higher when the notice's line ends have scrolled the screen.
    int break_row;
};

const std::vector<KeyPoll> key_polls = {
    {"the title screen", [](HeadlessPlatform&) {}, 16},
    {"the bank's key pause after NO DATA",
     [](HeadlessPlatform& keyboard) {
         keyboard.type("3");
         keyboard.type_line("3");
     },
     7},
    {"the column adder's instruction screen", [](HeadlessPlatform& keyboard) { keyboard.type("2"); }, 14},
    {"the sheet menu",
     [](HeadlessPlatform& keyboard) {
         keyboard.type("2k");
         for (int column = 0; column < 6; ++column) keyboard.type_line("T");
     },
     22},
    {"the recall adder's TOO BIG warning",
     [](HeadlessPlatform& keyboard) {
         keyboard.type("1");
         keyboard.type_line("100000000");
     },
     6},
};

TEST(BreakKey, CtrlCAtEveryKeyPollShowsTheBreakNoticeAndEndsAfterAKey) {
    for (const KeyPoll& poll : key_polls) {
        SCOPED_TRACE(poll.where);
        ProgramRun run;
        poll.reach(run.keyboard);
        run.keyboard.press(keys::ctrl_c);
        run.keyboard.press_when_waiting(Key{'x'});
        const ProgramExit exit = run.run();
        EXPECT_EQ(exit.how, Ending::break_key);
        EXPECT_EQ(exit.status, 0);
        EXPECT_EQ(run.keyboard.keys_left(), 0u);
        EXPECT_EQ(run.row(poll.break_row), padded(1, "*Break*"));
        EXPECT_EQ(run.row(poll.break_row + 1), padded(1, ""));
        EXPECT_EQ(run.row(poll.break_row + 2), padded(1, "Hit any key to return to system"));
    }
}

TEST(BreakKey, CtrlCAtTheTitleEntersNoTool) {
    ProgramRun run;
    run.keyboard.press(keys::ctrl_c);
    run.keyboard.press_when_waiting(Key{'1'});
    EXPECT_EQ(run.run().how, Ending::break_key);
    EXPECT_EQ(run.row(6), padded(34, " Abacora."));
    EXPECT_EQ(run.row(16), padded(1, "*Break*"));
    EXPECT_EQ(run.row(18), padded(1, "Hit any key to return to system"));
    EXPECT_EQ(run.keyboard.keys_left(), 0u);
}

// Ctrl+C at a notice's own key wait is that key: no second notice.
TEST(BreakKey, NoticesTakeCtrlCAsTheirKey) {
    ProgramRun breaking;
    breaking.keyboard.press(keys::ctrl_c);
    breaking.keyboard.press_when_waiting(keys::ctrl_c);
    EXPECT_EQ(breaking.run().how, Ending::break_key);
    EXPECT_EQ(breaking.row(20), padded(1, ""));
    EXPECT_EQ(breaking.keyboard.keys_left(), 0u);

    ProgramRun stopping;
    stopping.keyboard.type("3");
    stopping.keyboard.type_line("99");
    stopping.keyboard.press_when_waiting(keys::ctrl_c);
    EXPECT_EQ(stopping.run().how, Ending::stop);
    EXPECT_EQ(stopping.keyboard.keys_left(), 0u);

    ProgramRun failing;
    failing.keyboard.press_when_waiting(keys::ctrl_c);
    try {
        failing.console.fatal_error(57, 9900);
        ADD_FAILURE() << "the fatal notice did not end the program";
    } catch (const ProgramExit& exit) {
        EXPECT_EQ(exit.how, Ending::fatal);
    }
    EXPECT_EQ(failing.keyboard.keys_left(), 0u);
}

}  // namespace
}  // namespace abacora::testing
