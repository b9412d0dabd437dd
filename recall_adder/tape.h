#pragma once
// The recall adder's paper tape: every accepted line in the order typed,
// kept as text, and the rules by which a slot's text counts as a figure.

#include <array>
#include <string>
#include <string_view>
#include <utility>

namespace abacora {

// Slot 0 is never written; slot 1 holds the starting total; typed lines
// start in slot 2. After the line in slot 1000 the tape is full.
inline constexpr int starting_total_slot = 1;
inline constexpr int first_entry_slot = 2;
inline constexpr int last_tape_slot = 1000;

class Tape {
public:
    const std::string& text(int slot) const { return slots_[slot]; }
    void write(int slot, std::string text) { slots_[slot] = std::move(text); }

    // The numeric value of the slot's text: a subtotal slot is worth the total
    // before its mark, "12abc" is worth 12, an empty slot or a word 0.
    double value(int slot) const;
    // Only an uppercase mark makes a subtotal slot for the check and the
    // printout.
    bool is_subtotal(int slot) const { return ends_in_subtotal_mark(text(slot)); }

    static bool ends_in_subtotal_mark(std::string_view text) { return text.ends_with('S'); }

private:
    std::array<std::string, last_tape_slot + 1> slots_;
};

// While figures are typed, a line ending in either case of the mark ("5s"
// as well as "5S") is kept on the tape but not added.
bool is_left_out_of_entry_total(std::string_view text);

// What a subtotal leaves in its slot: the total in free format and the mark,
// " 350S" after a subtotal of 350.
std::string subtotal_text(float total);

// Adds a figure to a total in double precision and stores the sum as a
// single; a sum beyond the single range raises error 6.
float add_to_total(float total, double figure);

}  // namespace abacora
