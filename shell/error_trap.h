#pragma once
// The one handler of the program's run-time errors. It recovers from a
// device fault while printing and from a data file that does not exist, and
// ends the program on every other error with its number and section.
//
// A routine that can meet a recoverable error is run through one of the
// continuation points below: the trap reports the error there and the
// program goes on just after the call, as after a completed routine.

#include <utility>

#include "console/run_error.h"
#include "shell/program.h"

namespace abacora {

// Takes an error that reached the start-up loop: restarts the program after
// a missing data file, ends it on every other error. Never returns.
[[noreturn]] void trap_error(Program& program, const RunError& error);

// Beep, "ACTIVATE THE PRINTER" and the key pause.
void report_printer_fault(Program& program, const RunError& error);

// "*** NO PREVIOUS DATA FILES ***".
void report_no_data_files(Program& program, const RunError& error);

// Runs a routine that prints or saves; after a device fault inside it the
// fault is reported and the program continues after this call. True when
// the routine ran to its end. A save's data file is already closed by then
// (the slot closes before its bytes are written), so a later save works.
template <class Routine>
bool continue_after_printer_fault(Program& program, Routine&& routine) {
    const int section = program.section;
    try {
        std::forward<Routine>(routine)();
        return true;
    } catch (const RunError& error) {
        if (error.number != err::device_fault) throw;
        report_printer_fault(program, error);
        program.section = section;
        return false;
    }
}

// Runs the data-file listing; when it finds no data file at all the trap
// says so and the program goes on after this call.
template <class Listing>
void continue_after_empty_listing(Program& program, Listing&& listing) {
    const int section = program.section;
    try {
        std::forward<Listing>(listing)();
    } catch (const RunError& error) {
        if (error.number != err::file_not_found || program.listing_flag != 1) throw;
        report_no_data_files(program, error);
        program.section = section;
    }
}

}  // namespace abacora
