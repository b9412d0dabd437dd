#include "recall_adder/checking.h"

#include <algorithm>
#include <string>

#include "console/line_input.h"
#include "console/number_reading.h"
#include "recall_adder/adder_screen.h"
#include "recall_adder/adder_sections.h"

namespace abacora {

namespace {

constexpr int title_column = 24;

void draw_check_heading(Screen& screen, float total_before) {
    screen.tab(title_column);
    screen.text("+++ CHECKING PROCEDURE +++", End::line);
    screen.text("Press ENTER to retain entry shown, or Enter correction, or Z tp Terminate Check",
                End::line);
    screen.tab(figure_column);
    screen.text("Current Total", End::line);
    screen.tab(figure_column);
    screen.masked(figure_mask, total_before, End::line);
    screen.tab(figure_column);
    screen.text(total_rule, End::line);
}

// "Z" ends the questions; the rest of the tape is still summed.
bool ends_the_questions(const std::string& answer) { return keys::is_letter(answer, 'Z'); }

// Only an answer worth more than 0 replaces the figure: Enter, 0, a negative
// number, a word, or a line that cannot be converted keep it.
bool is_correction(const std::string& answer) {
    double value = 0;
    return try_numeric_value(answer, value) == 0 && value > 0;
}

void rewrite_subtotal(Program& program, AdderState& state, int slot) {
    Section section(program, sections::adder_check_subtotal);
    Screen& screen = program.screen();
    state.tape.write(slot, subtotal_text(state.running_total));
    // A subtotal slot's value is the total before its mark.
    screen.tab(figure_column);
    screen.masked(figure_mask, state.tape.value(slot));
    screen.text(" = SUBTOTAL", End::line);
}

// Shows the slot's figure and asks for it; a correction is written over the
// old figure on the row above the answer. Returns the answer.
std::string ask_about_slot(Program& program, Tape& tape, int slot) {
    Screen& screen = program.screen();
    screen.tab(figure_column);
    screen.masked(figure_mask, tape.value(slot), End::line);
    std::string answer = read_text_item(program.console, "");
    cursor_return(screen);
    if (is_correction(answer)) {
        tape.write(slot, answer);
        cursor_return(screen);
        screen.tab(figure_column);
        screen.masked(figure_mask, tape.value(slot), End::line);
    }
    return answer;
}

}  // namespace

void check_tape(Program& program, AdderState& state) {
    Section section(program, sections::adder_check);
    Screen& screen = program.screen();
    std::string answer;
    screen.clear();
    draw_check_heading(screen, state.running_total);
    state.running_total = 0;
    // The slot after the last line is the one that holds the "R" or "T"; a
    // full tape has none, and the check ends with its last slot.
    const int bound = std::min(state.next_slot, last_tape_slot);
    for (int slot = first_entry_slot; slot <= bound; ++slot) {
        if (state.tape.is_subtotal(slot))
            rewrite_subtotal(program, state, slot);
        else if (!ends_the_questions(answer))
            answer = ask_about_slot(program, state.tape, slot);
        if (!state.tape.is_subtotal(slot)) {
            Section adding(program, sections::adder_check_adding);
            state.running_total = add_to_total(state.running_total, state.tape.value(slot));
        }
    }
    program.console.beep();
    state.redraw_requested = true;
}

}  // namespace abacora
