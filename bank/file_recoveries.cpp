/*
 * Records a data-file error, then reports it in trap steps: an empty listing or a failed save
 * returns to the caller, while a missing named file restarts the program.
 */
#include "bank/file_recoveries.h"

#include "shell/key_wait.h"
#include "shell/restart.h"

namespace abacora {

void report_missing_file(Program& program, const ListingFlag& flag, const RunError& error) {
    record_error(program, error);
    run_trap_steps(program, [&] {
        Screen& screen = program.screen();
        if (flag.value == 1) {
            screen.text("*** NO PREVIOUS DATA FILES ***", End::line);
            return;
        }
        program.console.beep();
        screen.line_end();
        screen.text("########## NO SUCH FILE ABOVE!! #########", End::line);
        key_pause(program);
        restart();
    });
}

void report_failed_save(Program& program, const RunError& error) {
    // Read before the trap steps run, so the error line names the section in force on entry.
    const int section = program.section;
    record_error(program, error);
    run_trap_steps(program, [&] {
        report_error_line(program, error.number, section);
        key_pause(program);
    });
}

}  // namespace abacora
