#include "recall_adder/entry_loop.h"

#include <string>

#include "console/line_input.h"
#include "console/number_reading.h"
#include "recall_adder/adder_screen.h"
#include "recall_adder/adder_sections.h"
#include "recall_adder/checking.h"
#include "recall_adder/totals_menu.h"

namespace abacora {

namespace {

constexpr int prompt_column = 20;
constexpr int running_total_column = 54;
constexpr int subtotal_label_column = 31;
constexpr int redraw_label_column = 31;
constexpr int redraw_total_column = 29;
constexpr int warning_blanks = 50;
constexpr double subtotal_hertz = 800;
constexpr double subtotal_ticks = 1;

// The smallest figure the tape refuses.
constexpr double too_big = 100000000;

enum class Pass { go_on, start_over };

// How the adder judges a typed line by its value. A line that cannot be
// converted must not cost the user the tape: beyond the number range it is
// too big, with an impossible type mark it counts as a line of value 0.
struct Judgement {
    double value = 0;
    bool too_big = false;
};

Judgement judge(const std::string& line) {
    double value = 0;
    const int error = try_numeric_value(line, value);
    if (error == err::overflow) return {0, true};
    if (error != 0) return {};
    return {value, value >= too_big};
}

void show_too_big_warning(Program& program) {
    Screen& screen = program.screen();
    program.console.beep();
    cursor_return(screen);
    screen.text("TOO BIG! PRESS A KEY", End::line);
    Section section(program, sections::adder_too_big_key);
    program.console.wait_key();  // whatever key it is, it only ends the warning
    cursor_return(screen);
    screen.blanks(warning_blanks);
    screen.line_end();
}

void take_subtotal(Program& program, AdderState& state) {
    Section section(program, sections::adder_subtotal);
    Screen& screen = program.screen();
    state.tape.write(state.next_slot, subtotal_text(state.running_total));
    screen.tab(subtotal_label_column);
    screen.text("Sub Total", End::line);
    program.console.tone(subtotal_hertz, subtotal_ticks);
    screen.tab(figure_column);
    screen.masked(figure_mask, state.running_total, End::line);
    screen.tab(figure_column);
    screen.text(total_rule, End::line);
}

// After a check the entry screen starts afresh with the recomputed total.
void redraw_after_check(Program& program, AdderState& state) {
    Screen& screen = program.screen();
    screen.clear();
    screen.tab(redraw_label_column);
    screen.text("Current", End::line);
    screen.tab(redraw_total_column);
    screen.text("Total=");
    screen.number(state.running_total, End::line);
    state.redraw_requested = false;
}

// Reads one line into the next slot and acts on it. A rejected line leaves
// the next slot where it was, so the same slot is asked again on the same
// row.
Pass take_typed_line(Program& program, AdderState& state) {
    Screen& screen = program.screen();
    const int slot = state.next_slot;
    std::string line;
    Judgement judgement;
    {
        Section section(program, sections::adder_typed_line);
        screen.tab(prompt_column);
        line = read_text_item(program.console, "");
        state.tape.write(slot, line);
        judgement = judge(line);
        if (judgement.too_big) show_too_big_warning(program);
    }
    Section section(program, sections::adder_zero_test);
    const bool is_zero_line = !judgement.too_big && judgement.value == 0 &&
                              !keys::is_letter(line, 'S') && !keys::is_letter(line, 'T');
    if (is_zero_line) program.console.beep();
    cursor_return(screen);
    if (keys::is_letter(line, 'T')) {
        final_total_routine(program, state);
        return Pass::start_over;
    }
    if (keys::is_letter(line, 'R')) check_tape(program, state);
    if (state.redraw_requested) redraw_after_check(program, state);
    if (judgement.too_big || is_zero_line) return Pass::go_on;

    if (keys::is_letter(line, 'S')) take_subtotal(program, state);
    if (!is_left_out_of_entry_total(state.tape.text(slot))) {
        state.running_total = add_to_total(state.running_total, judgement.value);
        screen.tab(figure_column);
        screen.masked(figure_mask, judgement.value);
    }
    screen.tab(running_total_column);
    screen.masked(figure_mask, state.running_total, End::line);
    ++state.next_slot;
    return Pass::go_on;
}

}  // namespace

void run_entry_loop(Program& program, AdderState& state) {
    for (;;) {
        if (state.tape_full()) {
            final_total_routine(program, state);
            return;
        }
        if (take_typed_line(program, state) == Pass::start_over) return;
    }
}

}  // namespace abacora
