#pragma once
// The program's control flow rests on three exceptions, and nothing else
// throws:
//  - RunError: a numbered run-time error raised by a console, file, printer or
//    number operation. It abandons the failing routine; only the error trap
//    (shell/error_trap.h) and the continuation points it names decide where
//    the program goes on.
//  - Restart: abandons every open call and unwinds to the start-up loop.
//  - ProgramExit: the end of the program, which unwinds the same way, so that
//    every way out passes through main and restores the terminal.

#include <string_view>

namespace abacora {

struct RunError {
    int number;
};

struct Restart {};

enum class Ending {
    normal,      // end program: "4" at the main menu, the error trap's last case
    stop,        // the stop notice (bank option 99)
    break_key,   // Ctrl+C: the break notice
    fatal,       // an error inside the error trap
    input_lost,  // the terminal went away or the key script ran out
    signalled,   // a signal asked the program to end while a system call blocked
};

struct ProgramExit {
    Ending how;
    int status = 0;
};

// The fixed English text of a run-time error number ("Illegal function call"
// for 5); "Unprintable error" for a number the program never raises.
std::string_view error_text(int number);

// Error numbers that the program raises by name.
namespace err {
inline constexpr int illegal_function_call = 5;
inline constexpr int overflow = 6;
inline constexpr int type_mismatch = 13;
inline constexpr int device_timeout = 24;
inline constexpr int device_fault = 25;
inline constexpr int out_of_paper = 27;
inline constexpr int bad_file_name_or_number = 52;
inline constexpr int file_not_found = 53;
inline constexpr int bad_file_mode = 54;
inline constexpr int file_already_open = 55;
inline constexpr int device_io_error = 57;
inline constexpr int disk_full = 61;
inline constexpr int input_past_end = 62;
inline constexpr int bad_file_name = 64;
inline constexpr int too_many_files = 67;
inline constexpr int device_unavailable = 68;
inline constexpr int permission_denied = 70;
inline constexpr int disk_not_ready = 71;
inline constexpr int disk_media_error = 72;
inline constexpr int path_file_access_error = 75;
inline constexpr int path_not_found = 76;
}  // namespace err

}  // namespace abacora
