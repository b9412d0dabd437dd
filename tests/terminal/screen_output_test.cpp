// The screen's bytes never block the program: on a terminal through an open
// file of the program's own, so that the one the shell shares keeps its
// flags; into a pipe through the shared one, made non-blocking and given
// back. Bytes the output cannot take yet wait, in order, each sent once.

#include "terminal/screen_output.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <csignal>
#include <unistd.h>

#include <string>
#include <termios.h>
#include <utility>

namespace abacora {
namespace {

std::string pattern(std::size_t count) {
    std::string bytes(count, '\0');
    for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<char>('a' + i % 23);
    return bytes;
}

// Everything readable on `fd` now (a non-blocking descriptor).
std::string drain(int fd) {
    std::string bytes;
    char part[4096];
    for (ssize_t got; (got = read(fd, part, sizeof part)) > 0;) bytes.append(part, static_cast<std::size_t>(got));
    return bytes;
}

// A pseudo-terminal: its master and its slave, as the shell shares it.
struct Pty {
    Pty() {
        master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return;
        slave = open(ptsname(master), O_RDWR | O_NOCTTY);
    }
    ~Pty() {
        close(slave);
        close(master);
    }
    int master = -1;
    int slave = -1;
};

TEST(ScreenOutputTest, OnATerminalWritesThroughItsOwnOpenAndLeavesTheSharedFlags) {
    Pty pty;
    ASSERT_GE(pty.slave, 0);
    const int master = pty.master;
    const int shared = pty.slave;
    const int flags_before = fcntl(shared, F_GETFL);
    {
        const auto output = ScreenOutput::open(shared);
        ASSERT_NE(output, nullptr);
        EXPECT_NE(output->fd(), shared);
        EXPECT_EQ(output->shared_flags(), -1);
        EXPECT_EQ(fcntl(shared, F_GETFL), flags_before);
        EXPECT_NE(fcntl(output->fd(), F_GETFL) & O_NONBLOCK, 0);
        output->add("screen");
        output->send();
        EXPECT_FALSE(output->waiting());
    }
    EXPECT_EQ(fcntl(shared, F_GETFL), flags_before);
    EXPECT_EQ(drain(master), "screen");
}

// A second's worth of bytes keeps a 9600 baud line busy, so that the next
// screen waits rather than queue behind it; a pseudo-terminal's own speed
// never holds a screen back.
TEST(ScreenOutputTest, ALineSetToASlowSpeedIsBusyWhileItSendsWhatItWasGiven) {
    for (const auto& [speed, busy] : {std::pair{B9600, true}, std::pair{B38400, false}}) {
        SCOPED_TRACE(busy ? "9600 baud" : "38400 baud");
        Pty pty;
        ASSERT_GE(pty.slave, 0);
        termios modes{};
        ASSERT_EQ(tcgetattr(pty.slave, &modes), 0);
        ASSERT_EQ(cfsetospeed(&modes, speed), 0);
        ASSERT_EQ(tcsetattr(pty.slave, TCSANOW, &modes), 0);
        const auto output = ScreenOutput::open(pty.slave);
        ASSERT_NE(output, nullptr);
        EXPECT_FALSE(output->line_busy());
        output->add(pattern(960));
        output->send();
        EXPECT_FALSE(output->waiting());
        EXPECT_EQ(output->line_busy(), busy);
    }
}

TEST(ScreenOutputTest, IntoAFullPipeKeepsWhatWaitsInOrderAndGivesTheFlagsBack) {
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    const int flags_before = fcntl(ends[1], F_GETFL);
    ASSERT_EQ(fcntl(ends[0], F_SETFL, O_NONBLOCK), 0);
    // More than a pipe holds, so that the first send leaves bytes waiting.
    const std::string bytes = pattern(300'000);
    std::string received;
    {
        const auto output = ScreenOutput::open(ends[1]);
        ASSERT_NE(output, nullptr);
        EXPECT_EQ(output->fd(), ends[1]);
        EXPECT_EQ(output->shared_flags(), flags_before);
        output->add(bytes.substr(0, 100'000));
        output->add(bytes.substr(100'000));
        output->send();
        EXPECT_TRUE(output->waiting());
        for (int round = 0; round < 100 && output->waiting(); ++round) {
            received += drain(ends[0]);
            output->send();
        }
        EXPECT_FALSE(output->waiting());
    }
    received += drain(ends[0]);
    EXPECT_EQ(received, bytes);
    EXPECT_EQ(fcntl(ends[1], F_GETFL), flags_before);
    close(ends[0]);
    close(ends[1]);
}

TEST(ScreenOutputTest, AnOutputNobodyReadsLosesItsBytesInsteadOfHolding) {
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    close(ends[0]);
    const auto output = ScreenOutput::open(ends[1]);
    ASSERT_NE(output, nullptr);
    output->add("gone");
    // SIGPIPE is the program's to handle; here it is ignored for the write.
    const auto previous = signal(SIGPIPE, SIG_IGN);
    output->send_until(ScreenOutput::Clock::now());
    signal(SIGPIPE, previous);
    EXPECT_FALSE(output->waiting());
    close(ends[1]);
}

}  // namespace
}  // namespace abacora
