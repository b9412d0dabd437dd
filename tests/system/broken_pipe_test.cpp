// The guard over the printer's writes: a SIGPIPE raised by one of them only
// fails that write, any other goes where it went before, and guards nest.

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

#include "system/process/broken_pipe.h"

namespace abacora {
namespace {

volatile sig_atomic_t pipes_seen = 0;

void count_pipe(int) { pipes_seen = pipes_seen + 1; }

// Sets SIGPIPE's action for the test and puts the one before back after it.
class BrokenPipeTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(sigaction(SIGPIPE, nullptr, &before_), 0); }
    void TearDown() override { sigaction(SIGPIPE, &before_, nullptr); }

    static void act_on_pipe_by(void (*handler)(int)) {
        struct sigaction action {};
        action.sa_handler = handler;
        sigemptyset(&action.sa_mask);
        ASSERT_EQ(sigaction(SIGPIPE, &action, nullptr), 0);
    }

    static void (*pipe_handler())(int) {
        struct sigaction now {};
        sigaction(SIGPIPE, nullptr, &now);
        return now.sa_handler;
    }

    struct sigaction before_ {};
};

TEST_F(BrokenPipeTest, NestedGuardsPutTheActionBackOnlyWhenTheLastGoes) {
    act_on_pipe_by(SIG_IGN);
    auto outer = std::make_unique<BrokenPipeGuard>();
    auto inner = std::make_unique<BrokenPipeGuard>();
    inner.reset();
    EXPECT_NE(pipe_handler(), SIG_IGN) << "the outer guard no longer guards";
    outer.reset();
    EXPECT_EQ(pipe_handler(), SIG_IGN);
}

TEST_F(BrokenPipeTest, OnlyAPrinterWriteIsSparedTheSignal) {
    pipes_seen = 0;
    act_on_pipe_by(count_pipe);
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    close(ends[0]);
    {
        const BrokenPipeGuard guard;
        errno = 0;
        EXPECT_EQ(write_fully(ends[1], "page"), false);
        EXPECT_EQ(errno, EPIPE);
        EXPECT_EQ(pipes_seen, 0);
        raise(SIGPIPE);
        EXPECT_EQ(pipes_seen, 1) << "a SIGPIPE of its own is handed to the action found";
    }
    close(ends[1]);
}

}  // namespace
}  // namespace abacora
