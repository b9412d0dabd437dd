/*
 * Turns text into a double in one left-to-right scan that yields value, error number and extent
 * together. Each public function runs a fresh scanner and picks what it needs: one throws the
 * error, one returns it, one ignores it and gives the extent. A leading "&" selects based
 * integers, anything else a decimal; a type mark is tried only while no error is set. Looking
 * ahead moves pos_ over blanks, but only take() moves end_, so blanks after the number stay
 * uncounted.
 */
#include "console/number_reading.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "console/run_error.h"

namespace abacora {

namespace {

constexpr double int16_low = -32768.0;
constexpr double int16_high = 32767.0;
constexpr double int32_low = -2147483648.0;
constexpr double int32_high = 2147483647.0;
// One more than the largest 16-bit pattern: the ceiling for accumulated digits and the amount
// subtracted to make a pattern negative.
constexpr unsigned int16_span = 0x10000;
// Exponent digits beyond this cannot change whether a value is in range.
constexpr int exponent_cap = 100000;

struct NumberReading {
    double value = 0;
    int error = 0;
    std::size_t extent = 0;
};

bool is_leading_space(char c) { return c == ' ' || c == '\t' || c == '\n'; }
bool is_inner_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Gives -1 outside the base, also for the '\0' raw() returns at the end, which stops the digit
// loop: "&18" reads 1.
int digit_in_base(char c, unsigned base) {
    int v = -1;
    if (is_digit(c)) {
        v = c - '0';
    } else if (base == 16 && upper(c) >= 'A' && upper(c) <= 'F') {
        v = upper(c) - 'A' + 10;
    }
    return v >= 0 && static_cast<unsigned>(v) < base ? v : -1;
}

bool is_whole_within(double value, double low, double high) {
    return value == std::trunc(value) && value >= low && value <= high;
}

// One pass over the text, shared by the value and the extent of a number.
class NumberScanner {
public:
    explicit NumberScanner(std::string_view text) : text_(text) {}

    NumberReading read() {
        while (pos_ < text_.size() && is_leading_space(text_[pos_])) take();
        if (raw() == '&') {
            read_based();
        } else {
            read_decimal();
        }
        // After an overflow the mark is not taken, so the extent stops before it.
        if (reading_.error == 0) read_type_mark();
        if (reading_.value == 0) reading_.value = 0;  // no negative zero
        reading_.extent = end_;
        return reading_;
    }

private:
    char raw() const { return pos_ < text_.size() ? text_[pos_] : '\0'; }
    // The next character of a decimal number, blanks and line ends skipped.
    char next() {
        while (pos_ < text_.size() && is_inner_space(text_[pos_])) ++pos_;
        return raw();
    }
    void take() { end_ = ++pos_; }

    // "&H" hexadecimal, "&O" or "&" octal: a 16-bit integer, read as the
    // bits of a signed one.
    void read_based() {
        take();
        unsigned base = 8;
        if (upper(raw()) == 'H') {
            base = 16;
            take();
        } else if (upper(raw()) == 'O') {
            take();
        }
        unsigned bits = 0;
        for (int d = digit_in_base(raw(), base); d >= 0; d = digit_in_base(raw(), base)) {
            // Sticking at 65536 keeps the product within unsigned however many digits follow, and
            // a stuck value cannot drop back into range.
            bits = std::min(bits * base + static_cast<unsigned>(d), int16_span);
            take();
        }
        if (bits >= int16_span) {
            reading_.error = err::overflow;
            return;
        }
        // &HFFFF gives 65535 - 65536 = -1, while &H7FFF stays 32767. The cast comes first because
        // unsigned subtraction would wrap.
        reading_.value = bits > int16_high ? static_cast<double>(bits) - int16_span : bits;
    }

    void read_decimal() {
        // from_chars accepts neither blanks nor a leading "+", so the number is rebuilt without
        // them: "+1 2.5" becomes "12.5e0".
        std::string clean;
        if (next() == '+' || next() == '-') {
            if (next() == '-') clean += '-';
            take();
        }
        bool point = false;
        bool any_digit = false;
        // The decimal position of the first significant digit, to tell an
        // overflow from an underflow when the library finds the value out
        // of range.
        int order = 0;
        bool significant = false;
        for (char c = next(); is_digit(c) || (c == '.' && !point); c = next()) {
            if (c == '.') {
                point = true;
            } else {
                any_digit = true;
                if (c != '0') significant = true;
                // Keeps the value equal to 0.ddd x 10^order: 123 gives order 3, 0.001 gives -2.
                if (!point && significant) ++order;
                if (point && !significant) --order;
            }
            clean += c;
            take();
        }
        // A lone sign or point stays taken with value 0, and an "E" after it is not read as an
        // exponent.
        if (!any_digit) return;
        const int exponent = read_exponent();
        clean += 'e';
        clean += std::to_string(exponent);

        double value = 0;
        const auto result = std::from_chars(clean.data(), clean.data() + clean.size(), value);
        if (result.ec == std::errc::result_out_of_range) {
            // 12e400 has order 2, and 2 + 400 > 0 means overflow; 0.05e-400 gives -1 - 400, so it
            // becomes 0 without error.
            if (significant && order + exponent > 0) reading_.error = err::overflow;
            value = 0;
        }
        reading_.value = value;
    }

    // A letter without digits after it is still taken and means exponent 0: "5E" reads 5 with
    // extent 2.
    int read_exponent() {
        const char letter = upper(next());
        if (letter != 'E' && letter != 'D') return 0;
        take();
        int sign = 1;
        if (next() == '+' || next() == '-') {
            if (next() == '-') sign = -1;
            take();
        }
        int exponent = 0;
        for (char c = next(); is_digit(c); c = next()) {
            exponent = std::min(exponent * 10 + (c - '0'), exponent_cap);
            take();
        }
        return sign * exponent;
    }

    void read_type_mark() {
        const char mark = next();
        if (mark != '#' && mark != '!' && mark != '%' && mark != '&') return;
        take();
        // The mark is already taken, so the extent includes it even on a mismatch. 40000% fails,
        // 40000& passes, 2.5 fails with both.
        if ((mark == '%' && !is_whole_within(reading_.value, int16_low, int16_high)) ||
            (mark == '&' && !is_whole_within(reading_.value, int32_low, int32_high)))
            reading_.error = err::type_mismatch;
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    std::size_t end_ = 0;  // just after the last character the number took
    NumberReading reading_;
};

}  // namespace

double numeric_value(std::string_view text) {
    const NumberReading reading = NumberScanner(text).read();
    if (reading.error != 0) throw RunError{reading.error};
    return reading.value;
}

int try_numeric_value(std::string_view text, double& value) {
    const NumberReading reading = NumberScanner(text).read();
    if (reading.error == 0) value = reading.value;
    return reading.error;
}

std::size_t numeric_extent(std::string_view text) { return NumberScanner(text).read().extent; }

}  // namespace abacora
