// What an update costs on a terminal with 16 colours: a digit typed at a
// prompt in the usual colours is the digit itself, with no colours set
// before it nor reset after it.

#include <gtest/gtest.h>

#include <string>

#include "tests/terminal/pty_process.h"

namespace abacora::testing {
namespace {

constexpr std::size_t most_bytes_of_a_digit = 2;

TEST(UpdateBytesTest, ADigitTypedAtThePromptCostsAtMostTwoBytes) {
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

}  // namespace
}  // namespace abacora::testing
