#pragma once
// The one reading rule of the program: how a typed or stored text is read
// as a number.

#include <cstddef>
#include <string_view>

namespace abacora {

// The numeric value of a text: blanks, tabs and line ends skipped inside a
// decimal number, "&H" hexadecimal and "&O"/"&" octal, the type marks
// "#", "!", "%" and "&" (after the number, blanks skipped). Raises error 13
// for a "%" or "&" whose 16- or 32-bit range the value, or a fraction, does
// not fit, and error 6 beyond the double range or for "&H"/"&O" digits
// beyond 16 bits. No digits at all gives 0; a value too small for a double
// gives 0.
double numeric_value(std::string_view text);

// The same reading, reporting a failed conversion instead of raising it:
// returns the error number (0 on success) and stores the value in `value`
// only on success.
int try_numeric_value(std::string_view text, double& value);

// How many characters of `text` the number reading takes (leading blanks,
// the number with the blanks inside it and its type mark, but not the blanks
// after it), so the line reader can tell what follows.
std::size_t numeric_extent(std::string_view text);

}  // namespace abacora
