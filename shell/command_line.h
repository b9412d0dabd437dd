#pragma once
// What the program makes of its command line. It takes no arguments of its
// own; like every GNU program it answers --help and --version on standard
// output, and refuses anything else with exit status 2, before it touches
// the terminal.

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
};

// The answer to the arguments after the program's name. They are taken in
// order and the first that decides wins, so "--help --bad" helps and
// "--bad --help" is refused. Long options may be shortened to any prefix
// ("--he", "--v"); "--" ends the options.
CommandLineAnswer answer_command_line(std::span<const std::string_view> arguments);

}  // namespace abacora
