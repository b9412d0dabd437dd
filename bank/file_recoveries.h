#pragma once
// The recoveries of the bank tool's data files, beside the error trap's
// own: a listing that finds no data file at all goes on to the name
// question, a named file that does not exist restarts the program, and a
// save that fails at its file keeps the ledger.

#include <utility>

#include "shell/error_trap.h"

namespace abacora {

// 1 only while the data files are listed, so that a file that cannot be
// found tells a directory without data files from a name that has no file.
struct ListingFlag {
    int value = 0;
};

// The listing flag is up while the data files are listed, and down again
// however the listing ends: a save whose listing fails goes on.
class ListingFlagRaised {
public:
    explicit ListingFlagRaised(ListingFlag& flag) : flag_(flag) { flag.value = 1; }
    ~ListingFlagRaised() { flag_.value = 0; }
    ListingFlagRaised(const ListingFlagRaised&) = delete;
    ListingFlagRaised& operator=(const ListingFlagRaised&) = delete;

private:
    ListingFlag& flag_;
};

// A data file that cannot be found. While the data files are listed:
// "*** NO PREVIOUS DATA FILES ***", and the program goes on. At any other
// time: the beep, "NO SUCH FILE ABOVE", the key pause and the restart, so
// the ledger in memory is lost.
void report_missing_file(Program& program, const ListingFlag& flag, const RunError& error);

// The tone and the "*** ERROR " line of the trap's last case, with the
// save's section, and the key pause.
void report_failed_save(Program& program, const RunError& error);

// Runs steps that find data files by pattern or by name: the listing, and
// the load's reading of the file it names. When no file is found, the
// listing goes on after this call and the load restarts the program. True
// when the steps ran to their end.
template <class FileSteps>
bool continue_after_missing_file(Program& program, const ListingFlag& flag, FileSteps&& steps) {
    return continue_after_recovery(
        program, std::forward<FileSteps>(steps),
        [](const RunError& error) { return error.number == err::file_not_found; },
        [&](Program& trapped, const RunError& error) { report_missing_file(trapped, flag, error); });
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
