/*
 * Checks the console against a simulated keyboard, clock and speaker, a printer port in memory and
 * a file system in memory. Time passes only in the simulation, so the start of a sound can be
 * compared exactly. Calls that end the program do so by throwing ProgramExit, which the fixture
 * turns into an Ending.
 */
#include <gtest/gtest.h>

#include "console/console.h"
#include "testing/headless_platform.h"
#include "testing/memory_file_system.h"
#include "console/run_error.h"
#include "testing/memory_printer_port.h"
#include "tests/support/key_names.h"

namespace abacora {
namespace {

struct ConsoleFixture : ::testing::Test {
    HeadlessPlatform platform;
    MemoryPrinterPort paper;
    MemoryFileSystem disk;
    // Declared last because it is built from the three members above, which have to exist first
    // and are destroyed after it.
    Console console{platform, paper, disk};

    // An action that returns fails the test, whatever Ending is compared afterwards; an exception
    // other than ProgramExit passes through.
    Ending ending_of(auto&& action) {
        try {
            action();
        } catch (const ProgramExit& e) {
            return e.how;
        }
        ADD_FAILURE() << "the program did not end";
        return Ending::normal;
    }
};

// One tick is 1/18.2 second. The second tone starts after 1 tick and lasts 2, so the beep starts
// after 3.
TEST_F(ConsoleFixture, ToneWaitsForTheSoundingToneAndBeepWaitsToo) {
    console.tone(800, 1);
    console.tone(1500, 2);
    console.beep();
    const auto& s = platform.sounds();
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s[0], (Sound{Sound::tone, 800, 1 / 18.2, 0}));
    EXPECT_DOUBLE_EQ(s[1].at, 1 / 18.2);
    EXPECT_EQ(s[2].kind, Sound::beep);
    EXPECT_DOUBLE_EQ(s[2].at, 3 / 18.2);
}

TEST_F(ConsoleFixture, ToneArgumentsOutOfRangeRaiseError5) {
    // Only the first pair names its type, and the braced pairs after it rely on that.
    for (auto [hertz, ticks] : {std::pair{36.0, 1.0}, {1.0, 1.0}, {-1.0, 1.0}, {32768.0, 1.0},
                                {440.0, -1.0}, {440.0, 65536.0}}) {
        try {
            console.tone(hertz, ticks);
            ADD_FAILURE() << hertz << " Hz for " << ticks << " ticks was accepted";
        } catch (const RunError& e) {
            EXPECT_EQ(e.number, err::illegal_function_call);
        }
    }
    // 37 Hz is the lowest pitch accepted here apart from 0, and a tone of 0 ticks leaves no sound.
    EXPECT_NO_THROW(console.tone(0, 0));
    EXPECT_NO_THROW(console.tone(37, 0));
    EXPECT_TRUE(platform.sounds().empty());
}

TEST_F(ConsoleFixture, SecondsSinceMidnightReadTheClock) {
    platform.set_time_of_day(3600 + 120 + 5.25);
    EXPECT_FLOAT_EQ(console.seconds_since_midnight(), 3725.25f);
    console.pause(1);
    EXPECT_FLOAT_EQ(console.seconds_since_midnight(), 3726.25f);
}

// The pause neither takes nor loses keys, and polling an empty queue gives nullopt.
TEST_F(ConsoleFixture, KeysTypedAheadWaitInOrder) {
    platform.type("ab");
    platform.press(keys::up);
    console.pause(5);
    EXPECT_EQ(console.wait_key(), Key{'a'});
    EXPECT_EQ(console.poll_key(), Key{'b'});
    EXPECT_EQ(console.poll_key(), keys::up);
    EXPECT_EQ(console.poll_key(), std::nullopt);
}

TEST_F(ConsoleFixture, StopNoticeEmptiesTheKeysAndWaitsForOne) {
    console.screen().place_cursor(10, 1);
    platform.type("xy");
    // The typed-ahead keys are flushed, so no key is left for the wait.
    EXPECT_EQ(ending_of([&] { console.stop_program(1500); }), Ending::input_lost);
    // The address holds the line number in hexadecimal: 1500 is 05DC.
    EXPECT_EQ(console.screen().row_text(12).substr(0, 57),
              "STOP in line 1500 of module ABACORAX at address 05DC:0000");
    EXPECT_EQ(console.screen().row_text(14).substr(0, 31), "Hit any key to return to system");
}

// The first key is flushed with the typed-ahead ones; the second arrives only during the wait, so
// it is the one that ends the notice.
TEST_F(ConsoleFixture, StopNoticeEndsAfterAKey) {
    console.screen().place_cursor(10, 1);
    platform.press(Key{'k'});
    platform.press_when_waiting(Key{'k'});
    EXPECT_EQ(ending_of([&] { console.stop_program(1500); }), Ending::stop);
    EXPECT_EQ(platform.keys_left(), 0u);
}

TEST_F(ConsoleFixture, FatalNoticeNamesTheErrorAndTheTrap) {
    console.screen().place_cursor(1, 1);
    EXPECT_EQ(ending_of([&] { console.fatal_error(57, 9900); }), Ending::input_lost);
    // The address is the line and the error in hexadecimal: 9900 is 26AC and 57 is 0039.
    EXPECT_EQ(console.screen().row_text(3).substr(0, 69),
              "Device I/O error in line 9900 of module ABACORAX at address 26AC:0039");
}

TEST_F(ConsoleFixture, EndProgramClosesThePrinter) {
    console.printer().text("x", End::line);
    EXPECT_TRUE(paper.is_open());
    EXPECT_EQ(ending_of([&] { console.end_program(); }), Ending::normal);
    EXPECT_FALSE(paper.is_open());
}

TEST_F(ConsoleFixture, WhatIsLeftOfAPrinterLineGoesBeforeEveryWait) {
    console.printer().text("AB");
    platform.type("k");
    EXPECT_EQ(console.wait_key(), Key{'k'});
    EXPECT_EQ(paper.bytes(), "AB");
    console.printer().text("C");
    console.pause(1);
    EXPECT_EQ(paper.bytes(), "ABC");
    console.printer().text("D");
    EXPECT_EQ(console.poll_key(), std::nullopt);
    EXPECT_EQ(paper.bytes(), "ABCD");
    // Each wait sent its unfinished text in a single write and did not send earlier text again.
    EXPECT_EQ(paper.writes(), 3);
}

}  // namespace
}  // namespace abacora
