#pragma once
// The samples of one tone: a square wave of a frequency at a fixed, moderate
// volume, faded in and out over a few milliseconds so that neither end
// clicks. The samples are 16-bit, one channel.

#include <cstddef>
#include <cstdint>
#include <span>

namespace abacora {

class SquareWave {
public:
    // `frames` samples at `rate` per second. A frequency above half the
    // rate cannot be drawn at that rate; it plays as silence, as inaudible
    // as it would be.
    SquareWave(int hertz, int rate, std::size_t frames);

    // Writes the next samples into `samples`; how many, fewer at the end.
    std::size_t fill(std::span<std::int16_t> samples);
    // Fades out from here, so that the tone ends within one ramp.
    void cut();
    bool done() const { return position_ >= end_; }
    std::size_t frames_left() const { return end_ - position_; }

private:
    double envelope(std::size_t frame) const;

    std::int64_t hertz_;
    std::int64_t rate_;
    std::size_t ramp_;
    std::size_t end_;
    std::size_t position_ = 0;
};

}  // namespace abacora
