#include "program/startup.h"

#include "bank/bank.h"
#include "column_adder/column_adder.h"
#include "recall_adder/recall_adder.h"
#include "shell/error_trap.h"
#include "shell/key_wait.h"
#include "shell/restart.h"
#include "program/title_screen.h"

namespace abacora {

namespace {

// What a restart clears besides the tools' own state, which unwinding has
// already dropped: a sounding tone and the program-wide variables.
void clear_for_restart(Program& program) {
    program.section = 0;
    program.console.silence();
    state_reset(program);
}

// The start-up sequence: the screen, the title and the main menu. It ends in
// a tool, which never returns, or in the end of the program. The screen is
// always in its one text mode, 80 by 25 in colour, so there is no mode to
// select: it is only cleared.
[[noreturn]] void start_up(Program& program) {
    clear_for_restart(program);
    program.screen().clear();
    draw_title_screen(program.screen());
    const Key key = key_wait(program);
    if (key == Key{'2'}) run_column_adder(program);
    if (key == Key{'3'}) run_bank(program);
    if (key == Key{'4'}) program.console.end_program();
    run_recall_adder(program);
}

}  // namespace

ProgramExit run_program(Console& console) {
    Program program{console};
    for (;;) {
        try {
            try {
                start_up(program);
            } catch (const RunError& error) {
                trap_error(program, error);
            }
        } catch (const Restart&) {
            // The next start-up sequence clears what the restart leaves.
        } catch (const ProgramExit& exit) {
            return exit;
        }
    }
}

}  // namespace abacora
