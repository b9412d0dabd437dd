#pragma once
// The text forms of numbers: how every figure is shown, printed and stored.
// Reading a text back as a number is console/number_reading.h.

#include <cstddef>
#include <string>
#include <string_view>

namespace abacora {

// The intermediate form of every conversion to text: the value is
// digits x 10^exponent, digits without trailing zeros ("0" with exponent 0
// for zero and negative zero, which is not negative).
struct DigitString {
    bool negative = false;
    std::string digits;
    int exponent = 0;
};

// The exact value rounded to 16 significant digits; for a single further
// rounded to 7 at the eighth digit. Both roundings go half away from zero.
// An infinity or NaN cannot be shown and raises error 6, here and in every
// text form below.
DigitString digit_string(double value);
DigitString digit_string(float value);

// Printed form: sign character (blank or "-"), body, one trailing blank.
// Singles use "E" exponents, doubles "D".
std::string free_format(float value);
std::string free_format(double value);
// The same without the trailing blank (the recall adder's tape texts).
std::string number_text(float value);
// The form written to data files: the free format of a single, with no
// leading blank for 0 and above and no trailing blank, that keeps the
// fewest significant digits, 7 to 9, whose text the load reads back as the
// same single; so a save keeps every amount, and an amount that 7 digits
// keep is written as with 7.
std::string file_form(float value);
// The same with `digits` significant digits, the 16 rounded to them as the
// 7 of a single are, and the digits deciding between the plain and the
// exponent form. Saves before the longer forms wrote every amount with 7.
std::string file_form(float value, int digits);
// The longest file form: a sign, 9 digits, a point and a two-digit
// exponent ("-1.25438886E+11").
inline constexpr std::size_t longest_file_form = 15;
// Sign character and digits of a 16- or 32-bit integer, with the trailing
// blank of a printed number.
std::string integer_text(long value);

// The text of a value through an edit mask made of "#", "," and ".": P
// positions before the point (grouped by threes when any is ","), then
// optionally "." and D decimal "#". Too wide a value gets the "%" forms.
// An empty mask, or one with any other character, a second "." or a ","
// after the point, raises error 5.
std::string mask_text(std::string_view mask, float value);
std::string mask_text(std::string_view mask, double value);

// The value in plain decimal with `decimals` places (0 or more), rounded as
// a mask rounds it: a "-" for a negative value (also one that rounds to
// zero), a "0" before the point when there is no other digit there, no
// grouping and no "%" forms however wide the value is.
std::string decimal_text(float value, int decimals);

}  // namespace abacora
