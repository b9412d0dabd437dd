#pragma once
// The one handler of the program's run-time errors. It recovers from a
// device fault while printing, and ends the program on every other error
// with its number and section. The bank tool's own recoveries (a directory
// without data files, a named file that does not exist, a save that fails
// at its file) are built from the pieces below.
//
// A routine that can meet a recoverable error is run through a
// continuation point: the trap reports the error there and the program goes
// on just after the call, as after a completed routine.

#include <functional>
#include <utility>

#include "console/run_error.h"
#include "shell/program_state.h"

namespace abacora {

// Takes an error that reached the start-up loop: closes the printer,
// reports the error with its section and ends the program. Never returns.
[[noreturn]] void trap_error(Program& program, const RunError& error);

// Keeps the error and the section it arose in as the trap's record of the
// last error.
void record_error(Program& program, const RunError& error);

// Runs steps of the trap's own. An error among them cannot be trapped
// again: the program ends with the platform's own report, naming the trap.
void run_trap_steps(Program& program, const std::function<void()>& steps);

// The tone and "*** ERROR ", the number, the move to the next print zone,
// "LINE " and the section, at the cursor: the report of the last case.
void report_error_line(Program& program, int number, int section);

// Beep, "ACTIVATE THE PRINTER" and the key pause.
void report_printer_fault(Program& program, const RunError& error);

// Runs a routine; an error that the trap recovers from there is reported,
// and the program goes on after this call in the section it had before it.
// True when the routine ran to its end. Every other error goes on to the
// trap.
template <class Routine, class Recovers, class Report>
bool continue_after_recovery(Program& program, Routine&& routine, Recovers&& recovers,
                             Report&& report) {
    const int section = program.section;
    try {
        std::forward<Routine>(routine)();
        return true;
    } catch (const RunError& error) {
        if (!recovers(error)) throw;
        report(program, error);
        program.section = section;
        return false;
    }
}

// Runs a routine that prints or saves; after a device fault inside it the
// fault is reported and the program continues after this call. True when
// the routine ran to its end. A save's data file is already closed by then
// (the slot closes before its bytes are written), so a later save works.
template <class Routine>
bool continue_after_printer_fault(Program& program, Routine&& routine) {
    return continue_after_recovery(
        program, std::forward<Routine>(routine),
        [](const RunError& error) { return error.number == err::device_fault; },
        report_printer_fault);
}

}  // namespace abacora
