#include "recall_adder/recall_adder.h"

#include "console/number_forms.h"
#include "recall_adder/adder_sections.h"
#include "recall_adder/adder_state.h"
#include "recall_adder/entry_loop.h"
#include "shell/restart.h"

namespace abacora {

namespace {

constexpr int title_column = 27;
constexpr int starting_total_column = 25;
constexpr int total_heading_column = 60;

void draw_heading(Screen& screen, const Tape& tape) {
    screen.tab(title_column);
    screen.text("TALLYMAC ADDER.", End::line);
    screen.line_end();
    screen.text("Enter T for a Total or S for a Sub-total or R for revision to check/alter data.",
                End::line);
    screen.tab(starting_total_column);
    screen.text("Starting Total=");
    screen.number(static_cast<float>(tape.value(starting_total_slot)));
    screen.tab(total_heading_column);
    screen.text("TOTAL", End::line);
}

// The start of the tool: everything made anew, the starting total 0 in
// slot 1 and the heading drawn. The reset comes before the clear, so that
// a print command that fails as the printer closes is reported on the
// screen the user has just left and the heading still stands on row 1.
void start_tool(Program& program, AdderState& state) {
    Section section(program, sections::adder_start);
    state_reset(program);
    program.screen().clear();
    state.tape.write(starting_total_slot, number_text(state.running_total));
    draw_heading(program.screen(), state.tape);
}

}  // namespace

void run_recall_adder(Program& program) {
    for (;;) {
        AdderState state;
        start_tool(program, state);
        run_entry_loop(program, state);
        program.screen().clear();
    }
}

}  // namespace abacora
