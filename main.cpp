// Abacora: a recall adder, a six-column adder and a bank statement
// reconciliation for one person at a text terminal.

#include <cstdio>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "console/posix_file_system.h"
#include "console/printer_port.h"
#include "console/terminal/terminal_platform.h"
#include "shell/command_line.h"
#include "shell/startup.h"

int main(int argc, char** argv) {
    using namespace abacora;
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    const CommandLineAnswer answer = answer_command_line(arguments);
    if (!answer.starts_program) {
        std::fputs(answer.output.c_str(), stdout);
        std::fputs(answer.errors.c_str(), stderr);
        return answer.exit_status;
    }

    TerminalPlatform terminal;
    if (!terminal.is_open()) return 1;
    const auto printer = printer_port_from_environment();
    PosixFileSystem disk;
    Console console(terminal, *printer, disk);
    const int status = run_program(console).status;
    terminal.close();
    // Why printouts failed, now that the terminal is back in its normal mode.
    std::fputs(printer->failure_notes().c_str(), stderr);
    return status;
}
