#pragma once
// How long an Esc waits for the rest of a key's sequence before it counts
// as the Esc key. Terminal programs take it from the ESCDELAY environment
// variable, in milliseconds, so ours does too.

namespace abacora {

// Long enough for a sequence split on its way, short enough not to be felt.
inline constexpr double usual_escape_delay = 0.05;

// The delay in seconds that `setting` (ESCDELAY's value, nullptr when it is
// unset) asks for: a whole number of milliseconds, 0 or more. Anything else
// keeps the usual delay.
double escape_delay_from(const char* setting);

}  // namespace abacora
