#pragma once
// The run-time errors of failed system calls on the data files.

#include <cerrno>

namespace abacora {

// Refusals of the program's own, carried where an errno is; no system call
// fails with a negative number.
// The kernel refuses the way to a file: a link that it does not follow, a
// directory that the user may not search. Reported as a file locked against
// the save (70).
inline constexpr int refused_way = -EACCES;
// A name that is no regular file (a directory, a FIFO, a socket, a device),
// or a file too large for any ledger to have written. Reported as the
// system reports a directory opened for writing (75).
inline constexpr int not_a_data_file = -EISDIR;

// The run-time error number for a failed call on the data directory.
// ENOENT here means that the directory itself has gone; a named file that
// does not exist is told apart by the caller (error 53).
int file_error_number(int error);

}  // namespace abacora
