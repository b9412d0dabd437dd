// The request to grow sent to a real terminal window: the program in an
// xterm of 80 by 24 on a virtual X display (Xvfb), read back from the
// xterm's log of everything the program sent it. An xterm that allows
// window operations grows to 80 by 25 and shows the title; the default
// xterm refuses, and the notice says how to grow it.

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/processes.h"
#include "tests/terminal/pty_process.h"

namespace abacora::testing {
namespace {

constexpr int display_fd = 3;
constexpr int display_wait_milliseconds = 10000;
constexpr double window_wait_seconds = 10;

// Starts `arguments` with `environment` added, in `directory`; -1 when it
// cannot be started. `keep_fd` goes to the command as descriptor 3.
pid_t start(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
            const std::string& directory, int keep_fd = -1) {
    const pid_t pid = fork();
    if (pid != 0) return pid;
    if (keep_fd >= 0) dup2(keep_fd, display_fd);
    change_environment(environment);
    if (chdir(directory.c_str()) != 0) _exit(126);
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
}

void stop(pid_t pid) {
    if (pid <= 0) return;
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

// A virtual X display of its own, which Xvfb numbers and names once it
// takes clients.
class VirtualDisplay {
public:
    explicit VirtualDisplay(const std::string& directory) {
        int ready[2];
        if (pipe(ready) != 0) return;
        pid_ = start({"Xvfb", "-displayfd", std::to_string(display_fd), "-nolisten", "tcp", "-screen", "0",
                      "1024x768x24"},
                     {}, directory, ready[1]);
        close(ready[1]);
        pollfd watched{ready[0], POLLIN, 0};
        char number[16] = {};
        if (poll(&watched, 1, display_wait_milliseconds) > 0 && read(ready[0], number, sizeof number - 1) > 0)
            name_ = ":" + std::string(number).substr(0, std::string(number).find('\n'));
        close(ready[0]);
    }
    ~VirtualDisplay() { stop(pid_); }
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // "" when Xvfb did not start.
    const std::string& name() const { return name_; }

private:
    pid_t pid_ = -1;
    std::string name_;
};

std::string contents_of(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

class XtermTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(display.name().empty()) << "the window tests need Xvfb and xterm (apt-get install xvfb xterm)";
    }
    void TearDown() override { stop(xterm_); }

    // The program alone in an xterm of 80 by 24, with these resources.
    void run_in_xterm(const std::vector<std::string>& resources) {
        std::vector<std::string> arguments{"xterm"};
        for (const std::string& resource : resources) arguments.insert(arguments.end(), {"-xrm", resource});
        arguments.insert(arguments.end(), {"-geometry", "80x24", "-l", "-lf", log(), "-e", ABACORA_BINARY});
        xterm_ = start(arguments, {"DISPLAY=" + display.name(), "TMUX", "STY"}, directory.path());
        ASSERT_GT(xterm_, 0);
    }

    std::string log() const { return directory.path() + "/xterm.log"; }

    // Waits until the xterm's log holds `text`.
    bool log_comes(const std::string& text) {
        return within(window_wait_seconds, [&] { return contains(contents_of(log()), text); });
    }

    // Ends the program with SIGTERM, as closing a window from a window
    // manager may, and waits for the xterm to end after it.
    bool end_program() {
        const auto programs = children_of(xterm_);
        if (programs.size() != 1) return false;
        kill(programs.begin()->first, SIGTERM);
        const bool ended = within(window_wait_seconds, [&] { return waitpid(xterm_, nullptr, WNOHANG) == xterm_; });
        if (ended) xterm_ = -1;
        return ended;
    }

    TemporaryDirectory directory;
    VirtualDisplay display{directory.path()};
    pid_t xterm_ = -1;
};

TEST_F(XtermTest, XtermThatAllowsWindowOperationsGrowsAndShowsTheTitle) {
    run_in_xterm({"XTerm*allowWindowOps: true"});
    ASSERT_TRUE(log_comes("Abacora.")) << contents_of(log());
    EXPECT_FALSE(contains(contents_of(log()), "This one is")) << contents_of(log());
    ASSERT_TRUE(end_program());
    EXPECT_TRUE(contains(contents_of(log()), "\x1b[8;24;80t")) << "the old size was not asked back";
}

TEST_F(XtermTest, DefaultXtermRefusesAndTheNoticeSaysHowToGrowIt) {
    run_in_xterm({});
    ASSERT_TRUE(log_comes("or make its font smaller.")) << contents_of(log());
    const std::string shown = contents_of(log());
    EXPECT_TRUE(contains(shown, "This one is 80 x 24.")) << shown;
    EXPECT_FALSE(contains(shown, "Abacora.")) << shown;
    ASSERT_TRUE(end_program());
    EXPECT_FALSE(contains(contents_of(log()), "\x1b[8;24;80t")) << "a size was asked back that never changed";
}

}  // namespace
}  // namespace abacora::testing
