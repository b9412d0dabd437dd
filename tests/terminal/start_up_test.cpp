// What the program loads before its first screen: the sound library only
// comes with the first tone.

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace abacora::testing
