#include "console/number_forms.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "console/number_conversions.h"
#include "console/number_reading.h"
#include "console/run_error.h"

namespace abacora {

namespace {

// How a kind of number is shown in free format: the significant digits it
// keeps and the letter of its exponent form.
struct FreeFormat {
    int digits;
    char exponent_letter;
};
constexpr FreeFormat single_format{7, 'E'};
constexpr FreeFormat double_format{16, 'D'};
// Every single has a text of this many digits that reads back as itself.
constexpr int most_file_digits = 9;

// Every value is first converted to this many significant digits.
constexpr int held_digits = 16;
// Room for the 17 digits that decide a rounding at the sixteenth.
constexpr int max_digits = held_digits + 1;

// The working form of a digit string: fixed storage, so that converting a
// number costs no allocation.
struct Decimal {
    bool negative = false;
    std::array<char, max_digits> digits{'0'};
    int count = 1;     // significant digits held, at least 1
    int exponent = 0;  // the value is digits x 10^exponent

    bool is_zero() const { return digits[0] == '0'; }
    // Digits before the point; a zero has none.
    int integer_places() const { return is_zero() ? 0 : count + exponent; }
    // The digit `index` places after the first significant one; zeros on
    // either side of the held digits.
    char digit_at(int index) const { return index >= 0 && index < count ? digits[index] : '0'; }
};

void become_zero(Decimal& d) {
    d.digits[0] = '0';
    d.count = 1;
    d.exponent = 0;
}

void drop_trailing_zeros(Decimal& d) {
    int last = d.count - 1;
    while (last >= 0 && d.digits[last] == '0') --last;
    if (last < 0) {
        become_zero(d);
        return;
    }
    d.exponent += d.count - 1 - last;
    d.count = last + 1;
}

// Keeps the first `keep` (at least 1) digits, raising the last one kept when
// the first dropped digit is 5 or more; the sign takes no part, so halves go
// away from zero. A carry through all nines gives 1 and a higher exponent.
void round_digits_half_away(Decimal& d, int keep) {
    if (keep >= d.count) return;
    const bool up = d.digits[keep] >= '5';
    d.exponent += d.count - keep;
    d.count = keep;
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.digits[i] == '9') d.digits[i--] = '0';
        if (i >= 0) {
            ++d.digits[i];
        } else {
            d.digits[0] = '1';
            d.count = 1;
            d.exponent += keep;
        }
    }
    drop_trailing_zeros(d);
}

// The first `significant` digits of a positive finite value, correctly
// rounded by the library (a half going to the even neighbour).
Decimal library_digits(double magnitude, int significant) {
    std::array<char, 32> text{};
    const auto end = std::to_chars(text.data(), text.data() + text.size(), magnitude,
                                   std::chars_format::scientific, significant - 1)
                         .ptr;
    // The text is d.ddd...e+XX.
    Decimal d;
    d.digits[0] = text[0];
    std::copy_n(text.data() + 2, significant - 1, d.digits.data() + 1);
    d.count = significant;
    const char* exponent_text = text.data() + significant + 2;  // after "e"
    if (*exponent_text == '+') ++exponent_text;
    int decimal_exponent = 0;
    std::from_chars(exponent_text, end, decimal_exponent);
    d.exponent = decimal_exponent - (significant - 1);
    return d;
}

// Whether the exact value is a half at the sixteenth digit, the one case in
// which the library's rounding to even differs from rounding away from zero.
// An integer never is: below 10^16 it has at most 16 digits, and above 2^53
// it is a multiple of a power of two too large for a ...5000 tail. A fraction
// m / 2^k (m odd) has exactly as many significant digits as m x 5^k, the last
// being 5, and that count follows from its decimal exponent.
//
// The fraction bits come from the double's own bits rather than from
// std::frexp, which would load the maths library (number_conversions.h):
// the value is its 53-bit significand times 2^(exponent - 52), and the least
// bit set in the significand is the last place of the fraction.
bool is_half_at_sixteenth(double magnitude, int decimal_exponent) {
    constexpr int significand_bits = 52;
    constexpr std::uint64_t significand_mask = (std::uint64_t{1} << significand_bits) - 1;
    constexpr int exponent_bias = 1023;
    const auto bits = std::bit_cast<std::uint64_t>(magnitude);
    const int biased_exponent = static_cast<int>(bits >> significand_bits);  // the sign is 0
    std::uint64_t significand = bits & significand_mask;
    if (biased_exponent != 0) significand |= std::uint64_t{1} << significand_bits;  // not subnormal
    const int exponent = std::max(biased_exponent, 1) - exponent_bias - significand_bits;
    const int fraction_bits = -(exponent + std::countr_zero(significand));
    return fraction_bits > 0 && decimal_exponent + fraction_bits + 1 == held_digits + 1;
}

// The exact value held, rounded half away from zero to 16 digits.
Decimal held_digits_of(double value) {
    if (!std::isfinite(value)) throw RunError{err::overflow};
    Decimal d;
    if (value == 0) return d;
    const double magnitude = std::fabs(value);
    d = library_digits(magnitude, held_digits);
    if (is_half_at_sixteenth(magnitude, d.exponent + held_digits - 1)) {
        d = library_digits(magnitude, held_digits + 1);  // exact here
        round_digits_half_away(d, held_digits);
    } else {
        drop_trailing_zeros(d);
    }
    d.negative = value < 0;
    return d;
}

Decimal single_digits_of(float value) {
    Decimal d = held_digits_of(value);
    round_digits_half_away(d, single_format.digits);
    return d;
}

DigitString to_digit_string(const Decimal& d) {
    return {d.negative, std::string(d.digits.data(), static_cast<std::size_t>(d.count)), d.exponent};
}

void append_exponent(std::string& out, char letter, int exponent) {
    out += letter;
    out += exponent < 0 ? '-' : '+';
    const int size = std::abs(exponent);
    if (size < 10) out += '0';
    std::array<char, 8> text{};
    const auto end = std::to_chars(text.data(), text.data() + text.size(), size).ptr;
    out.append(text.data(), end);
}

// The digits at places `from` to `to` (exclusive) counted from the first
// significant one, zeros outside the held digits.
void append_digits(std::string& out, const Decimal& d, int from, int to) {
    const auto places = [](int first, int last) { return static_cast<std::size_t>(std::max(last - first, 0)); };
    out.append(places(from, std::min(to, 0)), '0');
    const int held_from = std::max(from, 0);
    out.append(d.digits.data() + std::min(held_from, d.count), places(held_from, std::min(to, d.count)));
    out.append(places(std::max(from, d.count), to), '0');
}

// The body of the free-format text: plain while the exponent and the digits
// before the point stay within the kind's digits, exponent form beyond.
void append_free_body(std::string& out, const Decimal& d, FreeFormat format) {
    const int n = d.count;
    const int k = n + d.exponent;
    if (std::abs(d.exponent) <= format.digits && k <= format.digits) {
        if (k <= 0) {
            out += '.';
            out.append(static_cast<std::size_t>(-k), '0');
            append_digits(out, d, 0, n);
        } else {
            append_digits(out, d, 0, k);
            if (n > k) {
                out += '.';
                append_digits(out, d, k, n);
            }
        }
        return;
    }
    out += d.digits[0];
    if (n > 1) {
        out += '.';
        append_digits(out, d, 1, n);
    }
    append_exponent(out, format.exponent_letter, d.exponent + n - 1);
}

enum class SignForm { blank_or_minus, minus_only };

std::string free_text(const Decimal& d, FreeFormat format, SignForm sign, bool trailing_blank) {
    std::string out;
    if (d.negative) {
        out += '-';
    } else if (sign == SignForm::blank_or_minus) {
        out += ' ';
    }
    append_free_body(out, d, format);
    if (trailing_blank) out += ' ';
    return out;
}

// The file form of the 16 digits held, rounded to `digits`.
std::string file_text(Decimal d, int digits) {
    round_digits_half_away(d, digits);
    return free_text(d, FreeFormat{digits, single_format.exponent_letter}, SignForm::minus_only, false);
}

// Whether the load takes the text back as the same single: its numeric
// value, stored as an amount.
bool reads_back_as(const std::string& text, float value) {
    double back = 0;
    return try_numeric_value(text, back) == 0 && fits_single(back) && to_single(back) == value;
}

// The numeric field of an edit mask.
struct MaskField {
    int before = 0;    // positions before the point, "#" or ","
    int decimals = 0;  // "#" after the point
    bool point = false;
    bool grouping = false;  // any "," among the positions before the point
};

MaskField parse_mask(std::string_view mask) {
    if (mask.empty()) throw RunError{err::illegal_function_call};
    MaskField field;
    for (const char c : mask) {
        if (c == '#') {
            ++(field.point ? field.decimals : field.before);
        } else if (c == ',' && !field.point) {
            ++field.before;
            field.grouping = true;
        } else if (c == '.' && !field.point) {
            field.point = true;
        } else {
            throw RunError{err::illegal_function_call};
        }
    }
    return field;
}

// Rounds to the field's decimal places, half away from zero; a value too
// small for the last place becomes zero but keeps its sign.
void round_to_places(Decimal& d, int decimals) {
    if (d.is_zero()) return;
    const int keep = d.count + d.exponent + decimals;
    if (keep > 0) {
        round_digits_half_away(d, keep);
    } else if (keep == 0 && d.digits[0] >= '5') {
        d.digits[0] = '1';
        d.count = 1;
        d.exponent = -decimals;
    } else {
        become_zero(d);
    }
}

// Integer digits (grouped by threes from the point when the mask groups),
// then the point and the decimal places.
void append_fixed(std::string& out, const Decimal& d, int k, const MaskField& field) {
    for (int i = 0; i < k; ++i) {
        if (field.grouping && i > 0 && (k - i) % 3 == 0) out += ',';
        out += d.digit_at(i);
    }
    if (field.point) out += '.';
    append_digits(out, d, k, k + field.decimals);
}

// Too wide by five or more: a mantissa of one place less than the field
// before the point, and an exponent. A field too narrow for any digit still
// shows one.
void append_exponent_form(std::string& out, Decimal d, const MaskField& field, char letter) {
    int places = std::max(field.before - 1, 0);
    if (places + field.decimals == 0) places = 1;
    round_digits_half_away(d, places + field.decimals);
    out += '%';
    out += d.negative ? '-' : ' ';
    append_digits(out, d, 0, places);
    if (field.point) out += '.';
    append_digits(out, d, places, places + field.decimals);
    append_exponent(out, letter, d.integer_places() - places);
}

// How much wider than the field a value may be before it takes the exponent
// form; up to this it is written whole after a "%".
constexpr int widest_overflow = 4;

std::string masked_text(std::string_view mask, Decimal d, char exponent_letter) {
    const MaskField field = parse_mask(mask);
    round_to_places(d, field.decimals);
    const int k = d.integer_places();
    int width = std::max(k, 0);
    if (field.grouping && k > 0) width += (k - 1) / 3;
    if (d.negative) ++width;

    std::string out;
    if (width <= field.before) {
        const bool zero_before_point = k <= 0 && width < field.before;
        out.append(static_cast<std::size_t>(field.before - width - (zero_before_point ? 1 : 0)), ' ');
        if (d.negative) out += '-';
        if (zero_before_point) out += '0';
        append_fixed(out, d, k, field);
    } else if (width - field.before <= widest_overflow) {
        out += '%';
        if (d.negative) out += '-';
        append_fixed(out, d, k, field);
    } else {
        append_exponent_form(out, d, field, exponent_letter);
    }
    return out;
}

}  // namespace

DigitString digit_string(double value) { return to_digit_string(held_digits_of(value)); }

DigitString digit_string(float value) { return to_digit_string(single_digits_of(value)); }

std::string free_format(float value) {
    return free_text(single_digits_of(value), single_format, SignForm::blank_or_minus, true);
}

std::string free_format(double value) {
    return free_text(held_digits_of(value), double_format, SignForm::blank_or_minus, true);
}

std::string number_text(float value) {
    return free_text(single_digits_of(value), single_format, SignForm::blank_or_minus, false);
}

std::string file_form(float value, int digits) { return file_text(held_digits_of(value), digits); }

std::string file_form(float value) {
    const Decimal held = held_digits_of(value);
    for (int digits = single_format.digits;; ++digits) {
        std::string text = file_text(held, digits);
        if (digits == most_file_digits || reads_back_as(text, value)) return text;
    }
}

std::string integer_text(long value) {
    std::array<char, 24> text{};
    text[0] = ' ';
    const auto end = std::to_chars(text.data() + 1, text.data() + text.size() - 1, value).ptr;
    std::string out(value < 0 ? text.data() + 1 : text.data(), end);
    out += ' ';
    return out;
}

std::string mask_text(std::string_view mask, float value) {
    return masked_text(mask, held_digits_of(value), single_format.exponent_letter);
}

std::string mask_text(std::string_view mask, double value) {
    return masked_text(mask, held_digits_of(value), double_format.exponent_letter);
}

std::string decimal_text(float value, int decimals) {
    Decimal d = held_digits_of(value);
    round_to_places(d, decimals);
    const int k = d.integer_places();
    std::string out;
    if (d.negative) out += '-';
    if (k <= 0) out += '0';
    append_fixed(out, d, k, MaskField{.decimals = decimals, .point = decimals > 0});
    return out;
}

}  // namespace abacora
