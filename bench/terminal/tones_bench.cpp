// What the tones cost: the program's start-up to its title screen with the
// tones off, with a sound output and with none (the output is opened only at
// the first tone, so all three should be alike), and how soon a tone's
// first samples reach the sound output after the call, through ALSA's file
// plugin over its null device.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>

#include "sound/tone_player.h"
#include "tests/terminal/captured_tones.h"
#include "tests/terminal/pty_process.h"

namespace abacora {
namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* bench_term = "xterm-256color";
constexpr const char* title_end = "4 = Abort to DOS.";
constexpr double one_tick = 1 / 18.2;

double seconds_since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

long file_size(const std::string& path) {
    struct stat file {};
    return stat(path.c_str(), &file) == 0 ? static_cast<long>(file.st_size) : 0;
}

enum class Output { off, capture, missing };

void BM_StartUpToTitle(benchmark::State& state) {
    testing::TemporaryDirectory directory;
    const std::string configuration = directory.path() + "/alsa.conf";
    const auto output = static_cast<Output>(state.range(0));
    testing::write_file(configuration, output == Output::missing
                                           ? testing::missing_device_configuration()
                                           : testing::file_capture_configuration(directory.path() + "/out.raw"));
    const std::vector<std::string> environment{"ALSA_CONFIG_PATH=" + configuration,
                                               output == Output::off ? "ABACORA_TONES=off" : "ABACORA_TONES=on"};
    for (auto _ : state) {
        const auto start = Clock::now();
        testing::PtyProcess process(ABACORA_BINARY, {}, 25, 80, bench_term, directory.path(), environment);
        if (!process.read_until(title_end)) state.SkipWithError("no title screen");
        state.SetIterationTime(seconds_since(start));
        process.type("4");
        process.wait_for_end();
    }
}
BENCHMARK(BM_StartUpToTitle)->ArgName("off_capture_missing")->DenseRange(0, 2)->UseManualTime()
    ->Unit(benchmark::kMillisecond)->Iterations(50);

// The file plugin keeps back one buffer of the device (40 ms) and writes
// only what goes beyond it. The player fills half the buffer at once and the
// rest at the pace of the clock, so the first tone's first bytes reach the
// file 20 ms after its first samples were written; a later tone's come at
// once, behind the last buffer of the tone before.
constexpr double first_tone_held_back = 0.020;
constexpr auto after_the_tone_before = std::chrono::milliseconds(100);

void BM_FirstSamplesAfterTheCall(benchmark::State& state) {
    testing::TemporaryDirectory directory;
    const std::string raw_file = directory.path() + "/out.raw";
    const std::string configuration = directory.path() + "/alsa.conf";
    testing::write_file(configuration, testing::file_capture_configuration(raw_file));
    setenv("ALSA_CONFIG_PATH", configuration.c_str(), 1);
    const bool first_tone = state.range(0) == 0;
    double longest = 0;
    for (auto _ : state) {
        std::remove(raw_file.c_str());
        TonePlayer player(ToneMode::usual, [](std::string_view) {}, false);
        if (!first_tone) {
            player.play(800, one_tick);
            std::this_thread::sleep_for(after_the_tone_before);
        }
        const long before = file_size(raw_file);
        const auto start = Clock::now();
        player.play(1500, 10 * one_tick);
        while (file_size(raw_file) <= before) {
        }
        const double seconds = seconds_since(start) - (first_tone ? first_tone_held_back : 0);
        state.SetIterationTime(seconds);
        longest = std::max(longest, seconds);
    }
    state.counters["longest_ms"] = longest * 1000;
}
BENCHMARK(BM_FirstSamplesAfterTheCall)->ArgName("later_tone")->DenseRange(0, 1)->UseManualTime()
    ->Unit(benchmark::kMillisecond)->Iterations(50);

// How long the program's first tone holds it up: the call opens the sound
// output, a capture device, one that the configuration lacks, or the
// machine's own default (here, a machine without a sound card).
void BM_FirstCall(benchmark::State& state) {
    testing::TemporaryDirectory directory;
    const std::string configuration = directory.path() + "/alsa.conf";
    const auto output = static_cast<Output>(state.range(0));
    testing::write_file(configuration, output == Output::missing
                                           ? testing::missing_device_configuration()
                                           : testing::file_capture_configuration(directory.path() + "/out.raw"));
    if (output == Output::off)
        unsetenv("ALSA_CONFIG_PATH");
    else
        setenv("ALSA_CONFIG_PATH", configuration.c_str(), 1);
    // The first open reads the configuration files; later ones in the same
    // process find them read, as a program never does.
    double first = -1;
    for (auto _ : state) {
        TonePlayer player(ToneMode::usual, [](std::string_view) {}, false);
        const auto start = Clock::now();
        player.play(1500, one_tick);
        const double seconds = seconds_since(start);
        state.SetIterationTime(seconds);
        if (first < 0) first = seconds;
    }
    state.counters["first_ms"] = first * 1000;
}
BENCHMARK(BM_FirstCall)->ArgName("machine_capture_missing")->DenseRange(0, 2)->UseManualTime()
    ->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace
}  // namespace abacora

BENCHMARK_MAIN();
