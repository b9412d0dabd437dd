// Keys typed ahead on a real terminal: however much is pasted while the
// program is busy, it keeps only a keyboard buffer's worth of keys, and the
// terminal holds back the rest until the program takes them.

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>

#include "terminal/key_decoder.h"

#include "tests/support/processes.h"
#include "tests/terminal/pty_process.h"

namespace abacora::testing {
namespace {

// The peak of the process's resident memory, in kB.
std::optional<long> peak_memory_kb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmHWM:")) return std::stol(line.substr(line.find_first_of("0123456789")));
    return std::nullopt;
}

constexpr long most_growth_kb = 8 * 1024;
constexpr std::size_t paste_bytes = 16 * 1024 * 1024;
constexpr double paste_seconds = 60;

// A 1, Home keys far beyond the keys the program keeps while it pauses, a 7
// over the 1, and Home keys for the rest. The line then holds the 7, option
// 7: a key lost while the program pauses loses the 7, and a Home key cut
// short while the program holds back the rest of it makes an Esc, which
// clears the line, and the rest of the sequence typed ("[H", "7H" after the
// 7).
std::string pasted_keys() {
    const std::string home = "\x1b[H";
    std::string keys = "1";
    for (int k = 0; k < 5000; ++k) keys += home;
    keys += '7';
    while (keys.size() + home.size() <= paste_bytes) keys += home;
    return keys;
}

// The bank tool with one entry, at the save's question for the file name:
// the file name typed next is followed by a pause of a second.
class Typing : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(program.read_until("4 = Abort to DOS.")) << program.output();
        program.type("3");
        ASSERT_TRUE(program.read_until("7 = Abort or Restart")) << program.output();
        program.type("1\r101\r10\r/\r3\r");
        ASSERT_TRUE(program.read_until("JUST ENTER /")) << program.output();
    }

    TemporaryDirectory directory;
    PtyProcess program{ABACORA_BINARY, {}, 25, 80, "xterm-256color", directory.path()};
};

TEST_F(Typing, SixteenMegabytesPastedDuringAPauseCostNoMemoryAndNoKeyIsLost) {
    const auto before = peak_memory_kb(program.pid());
    ASSERT_TRUE(before);

    program.forget_output();
    program.type("JUNE\r");
    ASSERT_TRUE(program.read_until("NOW SAVED TO DISC.")) << program.output();
    ASSERT_TRUE(program.paste(pasted_keys(), paste_seconds));
    program.type("\r");
    EXPECT_TRUE(program.read_until("3 = Abort to Menu.")) << "option 7 did not come after the paste";

    const auto after = peak_memory_kb(program.pid());
    ASSERT_TRUE(after);
    EXPECT_LT(*after - *before, most_growth_kb) << "peak " << *after << " kB, before the paste " << *before << " kB";
}

// Typed while the program pauses after a save: one-byte keys that leave the
// line empty fill the keys it keeps, and the key after them is a 7, option
// 7. The first few are taken on their own, so that the program's reads of
// the rest do not end where its keys fill up: a read of more than the room
// left then drops the 7.
TEST_F(Typing, TheKeyAfterAFullKeyboardBufferIsKept) {
    constexpr std::size_t first_keys = 100;
    const std::string erased_key = "x\x7f";  // a key and Backspace
    std::string keys;
    while (keys.size() < KeyDecoder::most_keys_waiting) keys += erased_key;
    keys.resize(KeyDecoder::most_keys_waiting);
    keys += '7';

    program.type("JUNE\r");
    ASSERT_TRUE(program.read_until("NOW SAVED TO DISC.")) << program.output();

    const long long read_before = bytes_read_by(program.pid());
    program.type(std::string_view(keys).substr(0, first_keys));
    ASSERT_TRUE(within(1, [&] { return bytes_read_by(program.pid()) >= read_before + static_cast<long long>(first_keys); }));
    program.type(std::string_view(keys).substr(first_keys));
    program.forget_output();
    program.type("\r");
    EXPECT_TRUE(program.read_until("3 = Abort to Menu.")) << "option 7 did not come: " << program.output();
}

}  // namespace
}  // namespace abacora::testing
