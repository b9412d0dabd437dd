#pragma once
// Tones as ALSA's file plugin captures them: the raw 16-bit samples of one
// channel that the program wrote to its sound output, cut into the tones
// they hold. Between two tones the output gets no samples, so the tones lie
// end to end, each faded in from and out to zero.

#include <cstdint>
#include <string>
#include <vector>

namespace abacora::testing {

// The rate the tones are played at: the file plugin takes what it is given.
inline constexpr int capture_rate = 48000;

struct CapturedTone {
    // Samples at full level, between the two fades.
    std::size_t frames = 0;
    // From the first to the last zero crossing at full level.
    double hertz = 0;
};

// An ALSA configuration whose default device writes every sample played to
// `raw_file` and sends it on to the null device.
std::string file_capture_configuration(const std::string& raw_file);
// An ALSA configuration whose default device cannot be opened.
std::string missing_device_configuration();

std::vector<std::int16_t> captured_samples(const std::string& raw_file);
std::vector<CapturedTone> captured_tones(const std::vector<std::int16_t>& samples);

// The frames of a tone of `ticks` clock ticks at full level: the whole tone
// less half of each 3 ms fade.
double frames_at_full_level(double ticks);

// Writes `text` to `path`.
void write_file(const std::string& path, const std::string& text);

}  // namespace abacora::testing
