/*
 * Records a data-file error first, then prints its message through run_trap_steps.
 */
#include "bank/file_recoveries.h"

#include "shell/key_wait.h"

namespace abacora {

void report_no_data_files(Program& program, const RunError& error) {
    record_error(program, error);
    run_trap_steps(program,
                   [&] { program.screen().text("*** NO PREVIOUS DATA FILES ***", End::line); });
}

void report_failed_save(Program& program, const RunError& error) {
    // Copied before the later calls, so the line reports the section as it stood on entry.
    const int section = program.section;
    record_error(program, error);
    run_trap_steps(program, [&] {
        report_error_line(program, error.number, section);
        key_pause(program);
    });
}

}  // namespace abacora
