#pragma once
// The two recoveries of the bank tool's data files, beside the error trap's
// own: a listing that finds no data file at all goes on to the name
// question, and a save that fails at its file keeps the ledger.

#include <utility>

#include "shell/error_trap.h"

namespace abacora {

// "*** NO PREVIOUS DATA FILES ***".
void report_no_data_files(Program& program, const RunError& error);

// The tone and the "*** ERROR " line of the trap's last case, with the
// save's section, and the key pause.
void report_failed_save(Program& program, const RunError& error);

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

// Runs steps of a save: the listing of the data files, or the opening,
// writing and closing of its data file. When one of them fails (a directory
// that has gone or cannot be read, a full disk, a read-only file, any error
// but a device fault, which keeps its own recovery, and a listing without
// data files, which has its own) the ledger is kept, for it may exist
// nowhere else: the data file is left as it was (the slot closes before its
// bytes are written), the error is reported as the last case reports it,
// with the section of the failing step, and after the key pause the program
// goes on after this call, where the save returns to its caller as after a
// device fault. True when the steps ran to their end.
template <class FileSteps>
bool continue_after_failed_save(Program& program, FileSteps&& steps) {
    return continue_after_recovery(
        program, std::forward<FileSteps>(steps),
        [](const RunError& error) { return error.number != err::device_fault; },
        report_failed_save);
}

}  // namespace abacora
