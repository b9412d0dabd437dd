/*
 * Shows the running total as the final one and loops over a numbered menu under it. A check
 * recomputes the total in the shared state, so each pass draws the figure afresh, while a printout
 * only reads that state. Choice 3 leaves by a plain return, other numbers by an exception.
 */
#include "recall_adder/totals_menu.h"

#include <string>

#include "console/line_input.h"
#include "recall_adder/adder_screen.h"
#include "recall_adder/adder_sections.h"
#include "recall_adder/checking.h"
#include "recall_adder/column_printout.h"
#include "shell/error_trap.h"
#include "shell/restart.h"

namespace abacora {

namespace {

constexpr int final_total_label_column = 29;
constexpr int limit_column = 3;
constexpr double final_total_hertz = 1500;
constexpr double final_total_ticks = 1;

constexpr std::string_view limit_line =
    "************* LIMIT OF 1000 ENTRIED REACHED! *************";
constexpr std::string_view menu_prompt =
    "ENTER:- 1 = Check Entries  2 = Printout  3 = Restart  4 = Change Type of Adder.";

// The menu answer is compared as a number: 1.0 is choice 1, 2.5 none.
constexpr float check_choice = 1;
constexpr float printout_choice = 2;
constexpr float start_over_choice = 3;

void show_final_total(Program& program, AdderState& state) {
    Screen& screen = program.screen();
    screen.tab(final_total_label_column);
    screen.text("Final Total", End::line);
    program.console.tone(final_total_hertz, final_total_ticks);
    screen.tab(figure_column);
    screen.masked(figure_mask, state.running_total, End::line);
    // A check chosen from this menu raises the request, but the loop here draws its own screen, so
    // the request is dropped.
    state.redraw_requested = false;
    // The line typed into slot 1000 moves next_slot to 1001, which counts as full; a "T" typed
    // there leaves it at 1000 and no limit line appears.
    if (state.tape_full()) {
        screen.tab(limit_column);
        screen.text(limit_line, End::line);
    }
    screen.text(std::string(screen_columns, '-'), End::line);
}

}  // namespace

void final_total_routine(Program& program, AdderState& state) {
    Section section(program, sections::adder_final_total);
    for (;;) {
        show_final_total(program, state);
        const float answer = read_number_item(program.console, menu_prompt, PromptMark::omitted);
        if (answer == check_choice) {
            check_tape(program, state);
        } else if (answer == printout_choice) {
            // A printer fault ends the listing and the menu comes back as
            // after a completed one.
            continue_after_printer_fault(program, [&] { column_printout(program, state); });
        } else if (answer == start_over_choice) {
            // The caller drops this state and makes a new one, so tape and total are not cleared
            // here.
            return;
        } else {
            restart();
        }
    }
}

}  // namespace abacora
