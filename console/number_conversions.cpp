#include "console/number_conversions.h"

#include <bit>
#include <cmath>
#include <cstdint>

#include "console/run_error.h"

namespace abacora {

namespace {

constexpr double int16_low = -32768.0;
constexpr double int16_high = 32767.0;

}  // namespace

// std::trunc and std::fabs are done inline by the compiler. The fraction
// value - trunc(value) is exact, and a value with a fraction is below 2^52,
// so one more or the half of it is exact too.
double round_half_away(double value) {
    const double whole = std::trunc(value);
    return std::fabs(value - whole) >= 0.5 ? whole + std::copysign(1.0, value) : whole;
}

double round_half_even(double value) {
    if (std::fabs(value - std::trunc(value)) == 0.5) return 2 * round_half_away(value / 2);
    return round_half_away(value);
}

// Finite singles of one sign are ordered as their bit patterns, so the next
// one away from zero is one pattern on, from a zero to the least subnormal
// and from the largest single to the infinity.
float next_away_from_zero(float value) {
    if (!std::isfinite(value)) return value;
    return std::bit_cast<float>(std::bit_cast<std::uint32_t>(value) + 1);
}

int whole_number(double value) {
    const double nearest = round_half_even(value);
    if (!(nearest >= int16_low && nearest <= int16_high)) throw RunError{err::overflow};
    return static_cast<int>(nearest);
}

bool fits_single(double value) {
    // The largest single plus half of its last place, (2 - 2^-24) x 2^127:
    // doubles from here on round to infinity as singles.
    constexpr double single_overflow = 0x1.ffffffp+127;
    return std::fabs(value) < single_overflow;
}

float to_single(double value) {
    if (!fits_single(value)) throw RunError{err::overflow};
    return static_cast<float>(value);
}

}  // namespace abacora
