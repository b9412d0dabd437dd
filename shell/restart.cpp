/*
 * Resets the shared state, or throws to restart.
 */
#include "shell/restart.h"

#include "console/run_error.h"
#include "shell/error_trap.h"

namespace abacora {

void close_all_files(Program& program) {
    continue_after_printer_fault(program, [&] { program.console.close_all(); });
}

void state_reset(Program& program) {
    close_all_files(program);
    // Comes after the close, because a printer fault there records an error.
    program.last_error.reset();
}

void restart() { throw Restart{}; }

}  // namespace abacora
