#include "recall_adder/tape.h"

#include <cmath>

#include "console/number_forms.h"
#include "console/run_error.h"

namespace abacora {

namespace {

constexpr char subtotal_mark = 'S';
constexpr char lowercase_subtotal_mark = 's';

// The largest single plus half of its last place: doubles from here on
// would round to infinity as singles.
constexpr double single_overflow = 0x1.ffffffp+127;

}  // namespace

double Tape::value(int slot) const { return numeric_value(text(slot)); }

bool is_left_out_of_entry_total(std::string_view text) {
    return text.ends_with(subtotal_mark) || text.ends_with(lowercase_subtotal_mark);
}

std::string subtotal_text(float total) { return number_text(total) + subtotal_mark; }

float add_to_total(float total, double figure) {
    const double sum = static_cast<double>(total) + figure;
    if (std::abs(sum) >= single_overflow) throw RunError{err::overflow};
    return static_cast<float>(sum);
}

}  // namespace abacora
