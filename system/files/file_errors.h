#pragma once
// The run-time errors of failed system calls on the data files.

namespace abacora {

// The run-time error number for a failed system call on the data
// directory. ENOENT here means that the directory itself has gone; a named
// file that does not exist is told apart by the caller (error 53).
int file_error_number(int errno_value);

[[noreturn]] void raise_errno(int errno_value);

}  // namespace abacora
