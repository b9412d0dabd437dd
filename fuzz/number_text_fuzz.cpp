// The text forms of numbers over arbitrary values and edit masks. The
// input is a single (4 bytes), a double (8 bytes) and the rest as a mask;
// a short input is padded with zero bytes.
//
// Properties:
//  - no form crashes or reaches undefined behaviour;
//  - an infinity or a NaN raises error 6 in every form, and nothing else;
//  - the free-format text of a finite single reads back by the numeric value
//    of a text to within the 7-digit rounding, and the single nearest to
//    what it reads back prints as the same text, as does the text of a
//    number; the file form, stored as a single, reads back as the value
//    itself, from at most 9 digits, and is the text of a number (7 digits)
//    whenever that reads back so;
//  - the free-format text of a finite double reads back to within the
//    16-digit rounding (a value that rounds past the largest double reads
//    back as an overflow, error 6);
//  - an edit mask made of "#", "," and "." (at most one ".", no "," after
//    it) gives a text at least as wide as the mask, exactly as wide unless it
//    starts with "%", made only of blanks, digits, "-", ",", ".", "%", the
//    exponent letter and its sign; any other mask, the empty one included,
//    raises error 5 (when the value is finite; a NaN raises 6 first);
//  - the decimal text of a finite single with two places is its text
//    through a mask wide enough for every single, without the blanks and
//    commas.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

#include "console/number_conversions.h"
#include "console/number_forms.h"
#include "console/number_reading.h"
#include "console/run_error.h"

namespace {

using abacora::RunError;
namespace err = abacora::err;

// The free format keeps 7 digits of a single and 16 of a double, rounded
// half away from zero after a first rounding to 16 digits; the reading
// back adds its own half unit in the last place of a double.
constexpr double single_rounding = 5.0001e-7;
constexpr double double_rounding = 7e-16;
// Doubles from here up print as 1.797693134862316D+308, past the largest.
constexpr double double_print_limit = 1.7976931348623155e308;

template <typename T>
T take(const std::uint8_t*& data, std::size_t& size) {
    unsigned char bytes[sizeof(T)] = {};
    const std::size_t n = size < sizeof(T) ? size : sizeof(T);
    std::memcpy(bytes, data, n);
    data += n;
    size -= n;
    T value;
    std::memcpy(&value, bytes, sizeof(T));
    return value;
}

// Runs a form and returns the error it raised, 0 when it gave a text.
template <typename Form>
int error_of(Form&& form, std::string& text) {
    try {
        text = form();
        return 0;
    } catch (const RunError& e) {
        return e.number;
    }
}

void require(bool holds) {
    if (!holds) std::abort();
}

double read_back(const std::string& text) {
    double value = 0;
    require(abacora::try_numeric_value(text, value) == 0);
    return value;
}

// The load's reading of a file form: its value stored as a single.
bool reads_back_as(const std::string& text, float value) {
    const double back = read_back(text);
    return abacora::fits_single(back) && abacora::to_single(back) == value;
}

void check_single(float value) {
    std::string text;
    const int error = error_of([&] { return abacora::free_format(value); }, text);
    if (!std::isfinite(value)) {
        require(error == err::overflow);
        return;
    }
    require(error == 0);
    require(text.size() >= 3 && (text.front() == ' ' || text.front() == '-') && text.back() == ' ');
    const double back = read_back(text);
    require(std::fabs(back - value) <= single_rounding * std::fabs(value));
    require(abacora::free_format(static_cast<float>(back)) == text);
    require(read_back(abacora::number_text(value)) == back);
    const std::string form = abacora::file_form(value);
    require(form.size() <= abacora::longest_file_form && reads_back_as(form, value));
    const std::string seven = abacora::number_text(value).substr(value < 0 ? 0 : 1);
    require(form == seven || !reads_back_as(seven, value));
}

void check_double(double value) {
    std::string text;
    const int error = error_of([&] { return abacora::free_format(value); }, text);
    if (!std::isfinite(value)) {
        require(error == err::overflow);
        return;
    }
    require(error == 0);
    double back = 0;
    const int read_error = abacora::try_numeric_value(text, back);
    if (std::fabs(value) >= double_print_limit && read_error == err::overflow) return;
    require(read_error == 0);
    require(std::fabs(back - value) <=
            double_rounding * std::fabs(value) + std::numeric_limits<double>::denorm_min());
}

bool is_valid_mask(std::string_view mask) {
    if (mask.empty()) return false;
    bool point = false;
    for (char c : mask) {
        if (c == '#') continue;
        if (c == ',' && !point) continue;
        if (c == '.' && !point) {
            point = true;
            continue;
        }
        return false;
    }
    return true;
}

template <typename T>
void check_mask(std::string_view mask, T value, char exponent_letter) {
    std::string text;
    const int error = error_of([&] { return abacora::mask_text(mask, value); }, text);
    const bool finite = std::isfinite(value);
    const bool valid = is_valid_mask(mask);
    if (!finite || !valid) {
        require((!finite && error == err::overflow) || (!valid && error == err::illegal_function_call));
        return;
    }
    require(error == 0);
    require(text.size() >= mask.size());
    if (text.front() != '%') require(text.size() == mask.size());
    const std::string allowed = std::string(" 0123456789-,.%+") + exponent_letter;
    require(text.find_first_not_of(allowed) == std::string::npos);
}

// Room before the point for the 39 digits of the largest single, their
// commas and a minus sign.
const std::string widest_money_mask = "," + std::string(59, '#') + ".##";

void check_decimal(float value) {
    if (!std::isfinite(value)) return;
    std::string masked = abacora::mask_text(widest_money_mask, value);
    std::erase(masked, ' ');
    std::erase(masked, ',');
    require(abacora::decimal_text(value, 2) == masked);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto single = take<float>(data, size);
    const auto dbl = take<double>(data, size);
    const std::string_view mask(reinterpret_cast<const char*>(data), size);

    check_single(single);
    check_double(dbl);
    check_mask(mask, single, 'E');
    check_mask(mask, dbl, 'D');
    check_decimal(single);
    return 0;
}
