// What the screen costs: the start sends the title and what sets the
// terminal up for it, never the alternate screen; a digit typed at a prompt
// in the usual colours is the digit itself, with no colours set before it
// nor reset after it, on a terminal with 256 colours and on one with exactly
// 16.

#include <gtest/gtest.h>

#include <string>

#include "tests/terminal/compiled_terminfo.h"
#include "tests/terminal/pty_process.h"

namespace abacora::testing {
namespace {

// The sizes the screens are drawn in now; a change that makes them larger
// makes these tests fail.
constexpr std::size_t most_bytes_of_a_digit = 1;
constexpr std::size_t most_bytes_to_the_title = 230;

TEST(UpdateBytesTest, TheTitleComesInAtMost230BytesWithoutTheAlternateScreen) {
    TemporaryDirectory directory;
    PtyProcess program(ABACORA_BINARY, {}, 25, 80, "xterm-256color", directory.path());
    ASSERT_TRUE(program.read_until("4 = Abort to DOS.")) << program.output();
    EXPECT_LE(program.output().size(), most_bytes_to_the_title) << program.output();
    EXPECT_EQ(program.output().find("\x1b[?1049"), std::string::npos) << program.output();
}

TEST(UpdateBytesTest, ADigitTypedAtThePromptCostsOneByte) {
    TemporaryDirectory directory;
    PtyProcess program(ABACORA_BINARY, {}, 25, 80, "xterm-256color", directory.path());
    ASSERT_TRUE(program.read_until("4 = Abort to DOS.")) << program.output();
    program.type("1");
    ASSERT_TRUE(program.read_until("? "));

    program.forget_output();
    program.type("7");
    ASSERT_TRUE(program.read_until("7"));
    program.type("8");
    ASSERT_TRUE(program.read_until("8"));
    const std::string& output = program.output();
    EXPECT_LE(output.rfind('8') + 1, 2 * most_bytes_of_a_digit) << output;
}

// The digit typed after a digit, where the cursor already stands.
TEST(UpdateBytesTest, ADigitOnATerminalWithExactlySixteenColoursCostsOneByte) {
    const CompiledTerminfo sixteen_colours(sixteen_colour_source);
    ASSERT_TRUE(sixteen_colours.compiled()) << "tic could not compile the terminal with 16 colours";
    TemporaryDirectory directory;
    PtyProcess program(ABACORA_BINARY, {}, 25, 80, sixteen_colour_type, directory.path(),
                       {sixteen_colours.setting()});
    ASSERT_TRUE(program.read_until("4 = Abort to DOS.")) << program.output();
    program.type("1");
    ASSERT_TRUE(program.read_until("Starting Total= 0")) << program.output();
    program.forget_output();
    program.type("7");
    ASSERT_TRUE(program.read_until("7"));

    program.forget_output();
    program.type("8");
    ASSERT_TRUE(program.read_until("8"));
    EXPECT_LE(program.output().rfind('8') + 1, most_bytes_of_a_digit) << program.output();
}

}  // namespace
}  // namespace abacora::testing
