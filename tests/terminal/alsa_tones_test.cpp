// The sound output's tones, played into ALSA's file plugin over its null
// device, so that no sound card is needed and every sample can be read back.
// The player writes in real time, so the tests wait on its thread with
// bounded polls of the captured file.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <link.h>

#include "sound/alsa_tones.h"
#include "tests/support/processes.h"
#include "tests/terminal/captured_tones.h"
#include "tests/terminal/pty_process.h"

namespace abacora::testing {
namespace {

constexpr double tick = 1 / 18.2;
// Time enough for any device to answer, so that an answer is always waited for.
constexpr auto answer_wait = std::chrono::seconds(5);

class AlsaTonesTest : public ::testing::Test {
protected:
    void use_configuration(const std::string& text) {
        const std::string path = directory.path() + "/alsa.conf";
        write_file(path, text);
        setenv("ALSA_CONFIG_PATH", path.c_str(), 1);
    }
    void capture() { use_configuration(file_capture_configuration(raw_file())); }

    std::string raw_file() const { return directory.path() + "/out.raw"; }
    std::vector<CapturedTone> tones() const { return captured_tones(captured_samples(raw_file())); }
    // Waits until the file shows at least `count` tones, the last of them at
    // least `frames` long at full level.
    bool wait_for_tones(std::size_t count, std::size_t frames) const {
        return within(5, [&] {
            const auto found = tones();
            return found.size() >= count && found[count - 1].frames >= frames;
        });
    }

    TemporaryDirectory directory;
};

TEST_F(AlsaTonesTest, EachToneHasItsPitchAndLengthAndTheNextWaitsForIt) {
    capture();
    auto player = open_alsa_tones("default", answer_wait);
    ASSERT_TRUE(player);
    player->play(800, tick);
    player->play(1500, 100 * tick);  // asked while the first still sounds
    ASSERT_TRUE(wait_for_tones(2, capture_rate / 10));
    player->play(0, 0);
    player.reset();

    const auto found = tones();
    ASSERT_GE(found.size(), 2u);
    EXPECT_NEAR(found[0].hertz, 800, 16);
    EXPECT_NEAR(static_cast<double>(found[0].frames), frames_at_full_level(1), capture_rate / 800.0);
    EXPECT_NEAR(found[1].hertz, 1500, 30);
}

TEST_F(AlsaTonesTest, NoLengthEndsTheToneSoundingWithinAFade) {
    capture();
    auto player = open_alsa_tones("default", answer_wait);
    ASSERT_TRUE(player);
    player->play(800, 40 * tick);
    ASSERT_TRUE(wait_for_tones(1, capture_rate / 10));
    player->play(0, 0);
    player->play(1500, 40 * tick);  // starts once the first has faded out
    ASSERT_TRUE(wait_for_tones(2, capture_rate / 10));
    player->play(0, 0);
    player.reset();

    const auto found = tones();
    ASSERT_GE(found.size(), 2u);
    EXPECT_EQ(found[0].hertz, 800);
    // The 40 ticks would be 2.2 s; the silence came after about 0.1 s.
    EXPECT_LT(found[0].frames, capture_rate / 2);
    EXPECT_NEAR(found[1].hertz, 1500, 30);
}

TEST_F(AlsaTonesTest, AMissingDeviceOpensNothingAndPrintsNothing) {
    use_configuration(missing_device_configuration());
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(open_alsa_tones("default", answer_wait));
    EXPECT_FALSE(open_alsa_tones("no_such_device", answer_wait));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

// The paths of the loaded libraries whose names hold `part`.
std::vector<std::string> loaded_libraries(const std::string& part) {
    struct Search {
        const std::string& part;
        std::vector<std::string> found;
    } search{part, {}};
    dl_iterate_phdr(
        [](dl_phdr_info* library, std::size_t, void* data) {
            auto& wanted = *static_cast<Search*>(data);
            const std::string name = library->dlpi_name ? library->dlpi_name : "";
            if (name.find(wanted.part) != std::string::npos) wanted.found.push_back(name);
            return 0;
        },
        &search);
    return search.found;
}

// Only the development package installs the library as libasound.so; a
// machine with the run-time package alone has libasound.so.2.
TEST_F(AlsaTonesTest, TheLibraryIsLoadedByTheNameOfTheRunTimePackage) {
    capture();
    ASSERT_TRUE(open_alsa_tones("default", answer_wait));
    const auto found = loaded_libraries("libasound");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_TRUE(found[0].ends_with("/libasound.so.2")) << found[0];
}

}  // namespace
}  // namespace abacora::testing
