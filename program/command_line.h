#pragma once
// What the program makes of its command line. Like every GNU program it
// answers --help and --version on standard output; --export FILE asks for a
// data file's ledger as CSV; anything else is refused with exit status 2.
// All of it is decided before the terminal is touched.

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace abacora {

struct CommandLineAnswer {
    // True: no argument asks for anything, so the program starts.
    bool starts_program = true;
    // For standard output and standard error, then the exit status.
    std::string output;
    std::string errors;
    int exit_status = 0;
    // The data file that --export names, as given: the program exports it
    // instead of starting, and the fields above are not used.
    std::optional<std::string> export_file;
};

// The answer to the arguments after the program's name. They are taken in
// order and the first that decides wins, so "--help --bad" helps and
// "--bad --help" is refused. Long options may be shortened to any prefix
// ("--he", "--v"); "--" ends the options. --export takes the next argument
// as its file, or the text after "=" ("--export=june.DAT"), and nothing may
// follow it.
CommandLineAnswer answer_command_line(std::span<const std::string_view> arguments);

}  // namespace abacora
