// Abacora: a recall adder, a six-column adder and a bank statement
// reconciliation for one person at a text terminal.

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "system/files/posix_file_system.h"
#include "system/process/printer_port.h"
#include "terminal/terminal_platform.h"
#include "program/command_line.h"
#include "program/data_file_export.h"
#include "program/startup.h"

namespace {

// An answer given without the terminal. Standard output gets every byte (a
// ledger's references may hold any byte) or the run fails, so that a full
// disk never passes for a whole export.
int answer_without_terminal(const std::string& output, const std::string& errors, int status) {
    std::fputs(errors.c_str(), stderr);
    if (std::fwrite(output.data(), 1, output.size(), stdout) != output.size() || std::fflush(stdout) != 0) {
        std::fprintf(stderr, "abacora: standard output: %s\n", std::strerror(errno));
        return 1;
    }
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace abacora;
    // A write past the file-size limit (ulimit -f) fails with EFBIG, which
    // the printer, the saves and the export report as their own errors,
    // instead of the signal ending the program in the middle of a write.
    // Print commands start with every signal at its default again.
    std::signal(SIGXFSZ, SIG_IGN);
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    const CommandLineAnswer answer = answer_command_line(arguments);
    if (answer.export_file) {
        const LedgerExport exported = export_data_file(*answer.export_file);
        return answer_without_terminal(exported.csv, exported.refusal, exported.exit_status);
    }
    if (!answer.starts_program) return answer_without_terminal(answer.output, answer.errors, answer.exit_status);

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
