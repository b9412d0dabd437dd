/*
 * Converts tape text to figures and totals to marked text, and rounds each sum to single
 * precision.
 */
#include "recall_adder/tape.h"


#include "console/number_conversions.h"
#include "console/number_forms.h"
#include "console/number_reading.h"

namespace abacora {

namespace {

constexpr char subtotal_mark = 'S';
constexpr char lowercase_subtotal_mark = 's';

}  // namespace

double Tape::value(int slot) const { return numeric_value(text(slot)); }

// Either case counts here, so "10s" adds nothing while typing, yet a check adds it as 10.
bool is_left_out_of_entry_total(std::string_view text) {
    return text.ends_with(subtotal_mark) || text.ends_with(lowercase_subtotal_mark);
}

std::string subtotal_text(float total) { return number_text(total) + subtotal_mark; }

float add_to_total(float total, double figure) {
    return to_single(static_cast<double>(total) + figure);
}

}  // namespace abacora
