/*
 * Builds the ALSA configurations for the tests and reads the captured file back as tones. The raw
 * bytes become samples, and the samples are cut wherever the level drops below a threshold, which
 * the fades between tones cause.
 */
#include "tests/terminal/captured_tones.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace abacora::testing {

namespace {

constexpr double ticks_per_second = 18.2;
constexpr double fade_seconds = 0.003;
// Half the tones' level: the fades pass it half-way.
constexpr int full_level = 4096;

}  // namespace

// The "!" replaces any earlier default device instead of merging with it, and "raw" leaves out a
// file header, so samples start at byte 0.
std::string file_capture_configuration(const std::string& raw_file) {
    return "pcm.null { type null }\n"
           "pcm.!default { type file slave.pcm \"null\" file \"" +
           raw_file + "\" format \"raw\" }\n";
}

std::string missing_device_configuration() { return "pcm.!default \"nowhere\"\n"; }

// A file not there yet gives no samples, so callers can poll early. An odd last byte is left out:
// 5 bytes give 2 samples.
std::vector<std::int16_t> captured_samples(const std::string& raw_file) {
    std::ifstream file(raw_file, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    std::vector<std::int16_t> samples(bytes.size() / 2);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                               static_cast<unsigned char>(bytes[2 * i + 1]) << 8);
    return samples;
}

std::vector<CapturedTone> captured_tones(const std::vector<std::int16_t>& samples) {
    std::vector<CapturedTone> tones;
    std::size_t i = 0;
    while (i < samples.size()) {
        while (i < samples.size() && std::abs(samples[i]) < full_level) ++i;
        if (i == samples.size()) break;
        const std::size_t first = i;
        std::size_t first_crossing = 0;
        std::size_t last_crossing = 0;
        int crossings = 0;
        for (++i; i < samples.size() && std::abs(samples[i]) >= full_level; ++i) {
            if ((samples[i] > 0) == (samples[i - 1] > 0)) continue;
            if (crossings++ == 0) first_crossing = i;
            last_crossing = i;
        }
        // At 800 Hz crossings lie 30 samples apart, so 5 of them span 120 and give 4 / 2 * 48000 /
        // 120 = 800. With fewer than two the pitch stays 0.
        CapturedTone tone{i - first, 0};
        // Two crossings to a period.
        if (crossings > 1)
            tone.hertz = (crossings - 1) / 2.0 * capture_rate / static_cast<double>(last_crossing - first_crossing);
        tones.push_back(tone);
    }
    return tones;
}

// One tick gives (0.0549 - 0.003) * 48000, about 2493 frames.
double frames_at_full_level(double ticks) { return (ticks / ticks_per_second - fade_seconds) * capture_rate; }

void write_file(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

}  // namespace abacora::testing
