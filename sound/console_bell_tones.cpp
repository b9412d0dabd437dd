/*
 * Turns a tone into escape bytes that set the bell's pitch and length, ring it and restore the
 * defaults, and remembers when the tone ends so that a needless silence is dropped.
 */
#include "sound/console_bell_tones.h"

#include <algorithm>

#include "console/number_conversions.h"

namespace abacora {

namespace {

using Clock = std::chrono::steady_clock;

// A longer length switches the console's bell off.
constexpr long longest_ring_milliseconds = 1999;
constexpr const char* bell = "\a";
// The console's own pitch and length again.
constexpr const char* console_defaults = "\x1b[10]\x1b[11]";

std::string set_pitch(long hertz) { return "\x1b[10;" + std::to_string(hertz) + "]"; }
std::string set_length(long milliseconds) { return "\x1b[11;" + std::to_string(milliseconds) + "]"; }

}  // namespace

std::string console_bell_tone(int hertz, double seconds) {
    // Tested before the pitch, so that hertz 0 with seconds 0 still gives the silencing ring.
    if (seconds == 0) return set_pitch(0) + set_length(1) + bell + console_defaults;
    if (hertz == 0) return "";
    // 0.0002 s rounds to 0 and is raised to 1; 2.5 s gives 2500 and is cut to 1999.
    const long milliseconds =
        std::clamp(static_cast<long>(round_half_away(seconds * 1000)), 1L, longest_ring_milliseconds);
    return set_pitch(hertz) + set_length(milliseconds) + bell + console_defaults;
}

void ConsoleBellTones::play(int hertz, double seconds) {
    // Before the first tone the end time is the clock's epoch, already past.
    if (seconds == 0 && Clock::now() >= sounding_until_) return;
    send(console_bell_tone(hertz, seconds));
    const auto length = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    sounding_until_ = hertz == 0 || seconds == 0 ? Clock::time_point{} : Clock::now() + length;
}

void ConsoleBellTones::send(const std::string& bytes) {
    if (!bytes.empty()) out_(bytes);
}

}  // namespace abacora
