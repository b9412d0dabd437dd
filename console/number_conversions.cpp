#include "console/number_conversions.h"

#include <cmath>

#include "console/run_error.h"

namespace abacora {

namespace {

constexpr double int16_low = -32768.0;
constexpr double int16_high = 32767.0;

}  // namespace

int whole_number(double value) {
    double nearest = std::round(value);  // halves away from zero
    if (std::fabs(value - std::trunc(value)) == 0.5) nearest = 2 * std::round(value / 2);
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
