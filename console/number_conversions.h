#pragma once
// Numbers taken as other numbers: a whole number for an index, a count or a
// choice, a double stored as an amount, and the roundings they use.
//
// The roundings are written here rather than taken from the maths library
// (std::round, std::nearbyint, std::nextafter): those are the only calls
// that would load libm, and loading it was a large part of the program's
// start-up and resident memory. Each gives the library's result for every
// value, in the default rounding mode, which the program never leaves.

namespace abacora {

// The nearest 16-bit integer, a half going to the even neighbour. A value
// outside -32768..32767 raises error 6.
int whole_number(double value);

// The nearest whole number, a half going away from zero, as std::round.
double round_half_away(double value);
// The nearest whole number, a half going to the even neighbour, as
// std::nearbyint in the default rounding mode.
double round_half_even(double value);
// The next single away from zero, as std::nextafter toward the infinity of
// the value's sign (an infinity or NaN stays as it is).
float next_away_from_zero(float value);

// Whether a double can be stored as an amount: it does not round beyond the
// single range.
bool fits_single(double value);
// The double stored as an amount, rounded to the nearest single; error 6
// when it does not fit.
float to_single(double value);

}  // namespace abacora
