// The choice of the tones' way, the Linux console's bell escapes and the
// samples of a tone.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "sound/console_bell_tones.h"
#include "sound/square_wave.h"
#include "sound/tone_player.h"
#include "tests/terminal/captured_tones.h"

namespace abacora::testing {
namespace {

// One PC timer tick is about 54.9 ms, so the bell cases below expect 55 for one tick and 549 for
// ten.
constexpr double tick = 1 / 18.2;

// The match is exact: an empty value or other capitals give nullopt, while an unset variable
// (null) counts as "on".
TEST(ToneSettingTest, OnOffAndConsoleAreTheOnlySettings) {
    const struct {
        const char* setting;
        std::optional<ToneMode> mode;
    } cases[] = {
        {nullptr, ToneMode::usual},
        {"on", ToneMode::usual},
        {"console", ToneMode::console_bell},
        {"off", ToneMode::off},
        {"", std::nullopt},
        {"OFF", std::nullopt},
        {"loud", std::nullopt},
    };
    // A null setting must not be streamed as a C string, so the message names it "unset".
    for (const auto& c : cases) EXPECT_EQ(tone_mode_from(c.setting), c.mode) << (c.setting ? c.setting : "unset");
    EXPECT_EQ(why_tone_setting_is_refused("loud"), "ABACORA_TONES is \"loud\"; it takes on, off or console");
}

// "linuxish" shows that the prefix alone is not enough.
TEST(ToneSettingTest, TheLinuxConsoleIsKnownByItsTerminalTypes) {
    EXPECT_TRUE(is_linux_console("linux"));
    EXPECT_TRUE(is_linux_console("linux-16color"));
    EXPECT_FALSE(is_linux_console("linuxish"));
    EXPECT_FALSE(is_linux_console("xterm-256color"));
    EXPECT_FALSE(is_linux_console(nullptr));
}

// Escape 10 sets the bell's pitch and 11 its length in milliseconds; the same two without a value
// restore the defaults after the BEL. The length stays within 1 to 1999: 65535 ticks, about an
// hour, give 1999. No length turns the pitch to 0, and 0 Hz writes nothing.
TEST(ConsoleBellToneTest, PitchLengthBellAndTheConsolesOwnAgain) {
    const struct {
        int hertz;
        double seconds;
        std::string bytes;
    } cases[] = {
        {800, tick, "\x1b[10;800]\x1b[11;55]\a\x1b[10]\x1b[11]"},
        {100, 10 * tick, "\x1b[10;100]\x1b[11;549]\a\x1b[10]\x1b[11]"},
        {37, 65535 * tick, "\x1b[10;37]\x1b[11;1999]\a\x1b[10]\x1b[11]"},
        {1000, 0, "\x1b[10;0]\x1b[11;1]\a\x1b[10]\x1b[11]"},
        {0, tick, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(console_bell_tone(c.hertz, c.seconds), c.bytes) << c.hertz << " Hz for " << c.seconds << " s";
}

// Takes the wave by value, so the caller's own is not advanced. The last chunk may be partly
// filled, hence only `count` samples are kept.
std::vector<std::int16_t> all_samples(SquareWave wave) {
    std::vector<std::int16_t> samples;
    std::vector<std::int16_t> chunk(500);
    while (const std::size_t count = wave.fill(chunk)) samples.insert(samples.end(), chunk.begin(), chunk.begin() + count);
    return samples;
}

// A tenth of a second, peaking at a quarter of the 16-bit range.
TEST(SquareWaveTest, AToneFadesInAndOutAroundItsPitch) {
    const auto samples = all_samples(SquareWave(800, capture_rate, capture_rate / 10));
    ASSERT_EQ(samples.size(), capture_rate / 10u);
    EXPECT_EQ(samples.front(), 0);
    EXPECT_LT(std::abs(samples.back()), 100);
    EXPECT_EQ(*std::max_element(samples.begin(), samples.end()), 8192);
    const auto tones = captured_tones(samples);
    ASSERT_EQ(tones.size(), 1u);
    EXPECT_NEAR(tones[0].hertz, 800, 1);
}

// The first sample after the cut is still near full level, so the fade starts from the running
// wave instead of dropping to zero, which would click.
TEST(SquareWaveTest, ACutFadesOutWithinThreeMilliseconds) {
    SquareWave wave(800, capture_rate, capture_rate);
    std::vector<std::int16_t> start(capture_rate / 10);
    ASSERT_EQ(wave.fill(start), start.size());
    wave.cut();
    const auto rest = all_samples(wave);
    EXPECT_LE(rest.size(), capture_rate * 3u / 1000);
    EXPECT_GT(std::abs(rest.front()), 8000);
    EXPECT_LT(std::abs(rest.back()), 100);
}

// Such a pitch would alias to a false lower one; the silence still keeps the tone's full length.
TEST(SquareWaveTest, APitchAboveHalfTheRateIsSilent) {
    const auto samples = all_samples(SquareWave(32767, capture_rate, 1000));
    EXPECT_EQ(samples.size(), 1000u);
    EXPECT_TRUE(std::all_of(samples.begin(), samples.end(), [](std::int16_t s) { return s == 0; }));
}

}  // namespace
}  // namespace abacora::testing
