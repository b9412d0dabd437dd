// A data file of gigabytes, run by the built program on a pseudo-terminal:
// the load reads no more of it than a ledger's file can hold, so a SIGTERM
// that comes while it reads ends the program at once. Every wait here is for
// the program and is bounded.

#include <gtest/gtest.h>

#include <dirent.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/processes.h"
#include "tests/terminal/pty_process.h"

namespace abacora::testing {
namespace {

// Whether the process has `path` open.
bool has_open(pid_t pid, const std::string& path) {
    const std::string directory = "/proc/" + std::to_string(pid) + "/fd";
    DIR* fds = opendir(directory.c_str());
    if (fds == nullptr) return false;
    bool found = false;
    while (const dirent* entry = readdir(fds)) {
        std::error_code ignored;
        if (std::filesystem::read_symlink(directory + "/" + entry->d_name, ignored) == path) found = true;
    }
    closedir(fds);
    return found;
}

TEST(LongRead, ASigtermWhileASparseFileOfEightGigabytesLoadsEndsTheProgram) {
    TemporaryDirectory directory;
    const std::string huge = directory.path() + "/HUGE.DAT";
    std::ofstream{huge};
    // Sparse: it reads as NUL bytes and takes no disk.
    std::filesystem::resize_file(huge, 8ull << 30);

    PtyProcess program(ABACORA_BINARY, {}, 25, 80, "xterm-256color", directory.path());
    ASSERT_TRUE(program.read_until("4 = Abort to DOS.")) << program.output();
    program.type("3");
    ASSERT_TRUE(program.read_until("7 = Abort or Restart")) << program.output();
    program.type("2\r");
    ASSERT_TRUE(program.read_until("OMIT THE .DAT")) << program.output();
    program.type("HUGE\r");
    // The signal comes once the program reads the file.
    within(1, [&] { return has_open(program.pid(), huge); });
    program.send_signal(SIGTERM);

    const auto status = program.wait_for_end(1);
    ASSERT_TRUE(status) << "still reading a second after SIGTERM";
    EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGTERM) << program.output();
}

}  // namespace
}  // namespace abacora::testing
