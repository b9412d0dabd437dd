// Abacora: a recall adder, a six-column adder and a bank statement
// reconciliation for one person at a text terminal.

#include "console/console.h"
#include "console/posix_file_system.h"
#include "console/printer_port.h"
#include "console/terminal/terminal_platform.h"
#include "shell/startup.h"

int main() {
    using namespace abacora;
    TerminalPlatform terminal;
    if (!terminal.is_open()) return 1;
    const auto printer = printer_port_from_environment();
    PosixFileSystem disk;
    Console console(terminal, *printer, disk);
    const int status = run_program(console).status;
    terminal.close();
    return status;
}
