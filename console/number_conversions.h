#pragma once
// Numbers taken as other numbers: a whole number for an index, a count or a
// choice, and a double stored as an amount.

namespace abacora {

// The nearest 16-bit integer, a half going to the even neighbour. A value
// outside -32768..32767 raises error 6.
int whole_number(double value);

// Whether a double can be stored as an amount: it does not round beyond the
// single range.
bool fits_single(double value);
// The double stored as an amount, rounded to the nearest single; error 6
// when it does not fit.
float to_single(double value);

}  // namespace abacora
