#pragma once
// The one handler of the program's run-time errors. It recovers from a
// device fault while printing, from a data file that does not exist and
// from a save that fails at its file, and ends the program on every other
// error with its number and section.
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

// Closes the data file unwritten, then the tone and the "*** ERROR " line
// of the last case, and the key pause.
void report_failed_save(Program& program, const RunError& error);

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

// Runs the steps of a save that open, write and close its data file. When
// one of them fails (a full disk, a read-only file, any error but a device
// fault, which keeps its own recovery) the ledger is kept, for it may exist
// nowhere else: the data file is left as it was, the error is reported as
// the last case reports it, and after the key pause the program goes on
// after this call, where the save returns to its caller as after a device
// fault. True when the file was saved.
template <class FileSteps>
bool continue_after_failed_save(Program& program, FileSteps&& steps) {
    return continue_after_recovery(
        program, std::forward<FileSteps>(steps),
        [](const RunError& error) { return error.number != err::device_fault; },
        report_failed_save);
}

// Runs the data-file listing; when it finds no data file at all the trap
// says so and the program goes on after this call.
template <class Listing>
void continue_after_empty_listing(Program& program, Listing&& listing) {
    continue_after_recovery(
        program, std::forward<Listing>(listing),
        [&](const RunError& error) {
            return error.number == err::file_not_found && program.listing_flag == 1;
        },
        report_no_data_files);
}

}  // namespace abacora
