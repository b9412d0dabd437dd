// What the program loads before its first screen: the sound library only
// comes with the first tone, and no curses library at all. The screen goes
// through the program's own open of the terminal, so the one it shares with
// the shell never becomes non-blocking, whatever ends the program.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <climits>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/terminal/pty_process.h"

namespace abacora::testing {
namespace {

std::string mappings_of(pid_t pid) {
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    std::ostringstream text;
    text << maps.rdbuf();
    return text.str();
}

TEST(StartUpTest, TheSoundLibraryIsNotLoadedAtTheTitle) {
    TemporaryDirectory directory;
    PtyProcess program(ABACORA_BINARY, {}, 25, 80, "xterm-256color", directory.path());
    ASSERT_TRUE(program.read_until("4 = Abort to DOS.")) << program.output();
    const std::string mappings = mappings_of(program.pid());
    ASSERT_NE(mappings.find("libc.so"), std::string::npos) << mappings;
    EXPECT_EQ(mappings.find("libasound"), std::string::npos) << mappings;
}

// The file flags of a descriptor of the process, from /proc (in octal there).
int flags_of(pid_t pid, int fd) {
    std::ifstream info("/proc/" + std::to_string(pid) + "/fdinfo/" + std::to_string(fd));
    std::string field;
    while (info >> field)
        if (field == "flags:") {
            std::string octal;
            info >> octal;
            return std::stoi(octal, nullptr, 8);
        }
    return -1;
}

std::string target_of(pid_t pid, int fd) {
    char target[PATH_MAX];
    const std::string link = "/proc/" + std::to_string(pid) + "/fd/" + std::to_string(fd);
    const ssize_t length = readlink(link.c_str(), target, sizeof target);
    return length > 0 ? std::string(target, static_cast<std::size_t>(length)) : std::string{};
}

TEST(StartUpTest, NoCursesLibraryAndTheSharedTerminalNeverStopsBlocking) {
    TemporaryDirectory directory;
    PtyProcess program(ABACORA_BINARY, {}, 25, 80, "xterm-256color", directory.path());
    ASSERT_TRUE(program.read_until("4 = Abort to DOS.")) << program.output();
    const std::string mappings = mappings_of(program.pid());
    EXPECT_NE(mappings.find("libtinfo"), std::string::npos) << mappings;
    EXPECT_EQ(mappings.find("libncurses"), std::string::npos) << mappings;
    const std::string terminal = target_of(program.pid(), STDOUT_FILENO);
    ASSERT_EQ(terminal.rfind("/dev/pts/", 0), 0u) << terminal;
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        const int flags = flags_of(program.pid(), fd);
        ASSERT_GE(flags, 0) << fd;
        EXPECT_EQ(flags & O_NONBLOCK, 0) << "descriptor " << fd << " shared with the shell";
    }
    // The screen's own descriptor: the same terminal, opened again.
    bool own_found = false;
    for (int fd = STDERR_FILENO + 1; fd < 64; ++fd)
        if (target_of(program.pid(), fd) == terminal) {
            own_found = true;
            EXPECT_NE(flags_of(program.pid(), fd) & O_NONBLOCK, 0) << fd;
        }
    EXPECT_TRUE(own_found) << "no descriptor of the program's own on " << terminal;
}

}  // namespace
}  // namespace abacora::testing
