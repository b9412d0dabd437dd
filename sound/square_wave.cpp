#include "sound/square_wave.h"

#include <algorithm>

namespace abacora {

namespace {

// A quarter of full scale: a square wave is loud for its level.
constexpr double volume = 8192;
constexpr double ramp_seconds = 0.003;

}  // namespace

SquareWave::SquareWave(int hertz, int rate, std::size_t frames)
    : hertz_(2 * static_cast<std::int64_t>(hertz) > rate ? 0 : hertz),
      rate_(rate),
      ramp_(std::max<std::size_t>(1, std::min(static_cast<std::size_t>(ramp_seconds * rate), frames / 2))),
      end_(frames) {}

std::size_t SquareWave::fill(std::span<std::int16_t> samples) {
    const std::size_t count = std::min(samples.size(), frames_left());
    for (std::size_t i = 0; i < count; ++i, ++position_) {
        // The half period that the frame falls in, counted exactly, so that
        // a long tone keeps its pitch to the sample.
        const bool high = hertz_ != 0 && (2 * static_cast<std::int64_t>(position_) * hertz_ / rate_) % 2 == 0;
        const double level = (hertz_ == 0 ? 0 : high ? volume : -volume) * envelope(position_);
        samples[i] = static_cast<std::int16_t>(level);
    }
    return count;
}

void SquareWave::cut() { end_ = std::min(end_, position_ + ramp_); }

double SquareWave::envelope(std::size_t frame) const {
    const double in = static_cast<double>(frame) / static_cast<double>(ramp_);
    const double out = static_cast<double>(end_ - frame) / static_cast<double>(ramp_);
    return std::min({1.0, in, out});
}

}  // namespace abacora
