// The built program started without a terminal to read: --help and
// --version answer on standard output alone, without a byte for the
// terminal; anything else is refused on standard error with status 2; and
// with no argument the program refuses to start, with status 1.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include <sys/wait.h>

#include "tests/terminal/pty_process.h"

namespace abacora::testing {
namespace {

struct Outcome {
    int status = -1;
    std::string output;
    std::string errors;
};

std::string file_text(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

class ProgramArgumentsTest : public ::testing::Test {
protected:
    Outcome run(const std::string& arguments) {
        const std::string out = directory.path() + "/out";
        const std::string err = directory.path() + "/err";
        const std::string command =
            "'" + std::string(ABACORA_BINARY) + "' " + arguments + " >'" + out + "' 2>'" + err + "' </dev/null";
        const int wait_status = std::system(command.c_str());
        return {WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1, file_text(out), file_text(err)};
    }

    TemporaryDirectory directory;
};

TEST_F(ProgramArgumentsTest, HelpAndVersionPrintOnStandardOutputAndSucceed) {
    const Outcome help = run("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.output.starts_with("Usage: abacora [OPTION]\n")) << help.output;
    EXPECT_EQ(help.errors, "");

    const Outcome version = run("--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_TRUE(version.output.starts_with("abacora 1.0.0\n")) << version.output;
    EXPECT_EQ(version.output.find('\x1b'), std::string::npos) << "terminal bytes on standard output";
}

TEST_F(ProgramArgumentsTest, AnyOtherArgumentIsRefusedWithStatusTwo) {
    const Outcome refused = run("--colour");
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.output, "");
    EXPECT_EQ(refused.errors,
              "abacora: unrecognized option '--colour'\nTry 'abacora --help' for more information.\n");
}

TEST_F(ProgramArgumentsTest, StandardInputThatIsNoTerminalIsRefusedWithStatusOne) {
    const Outcome refused = run("");
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.output, "");
    EXPECT_EQ(refused.errors, "abacora: standard input is not a terminal\n");
}

}  // namespace
}  // namespace abacora::testing
