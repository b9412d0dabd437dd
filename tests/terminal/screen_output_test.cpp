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

TEST(ScreenOutputTest, OnATerminalWritesThroughItsOwnOpenAndLeavesTheSharedFlags) {
    const int master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    const int shared = open(ptsname(master), O_RDWR | O_NOCTTY);
    ASSERT_GE(shared, 0);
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
    close(shared);
    close(master);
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
