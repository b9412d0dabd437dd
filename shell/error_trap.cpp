/*
 * Records and reports run-time errors. Both reports store the error first and then run their steps
 * under a guard against a second error; after a printer fault control goes back to the caller,
 * while trap_error ends the program.
 */
#include "shell/error_trap.h"

#include "shell/key_wait.h"
#include "shell/sections.h"

namespace abacora {

namespace {

constexpr double error_tone_hertz = 100;
constexpr double error_tone_ticks = 10;

}  // namespace

void record_error(Program& program, const RunError& error) {
    // The section still names the failing block, because a Section guard leaves its number
    // standing when an error unwinds through it: 670 for a fault in the column printout.
    program.last_error = LastError{error.number, program.section};
}

void run_trap_steps(Program& program, const std::function<void()>& steps) {
    try {
        steps();
    } catch (const RunError& inner) {
        program.console.fatal_error(inner.number, sections::error_trap);
    }
}

void report_error_line(Program& program, int number, int section) {
    Screen& screen = program.screen();
    program.console.tone(error_tone_hertz, error_tone_ticks);
    screen.text("*** ERROR ");
    screen.integer(number, End::zone);
    screen.text("LINE ");
    screen.integer(section, End::line);
}

void report_printer_fault(Program& program, const RunError& error) {
    record_error(program, error);
    run_trap_steps(program, [&] {
        Screen& screen = program.screen();
        program.console.beep();
        screen.line_end();
        screen.text("########## ACTIVATE THE PRINTER #########", End::line);
        key_pause(program);
    });
}

void trap_error(Program& program, const RunError& error) {
    const int section = program.section;
    record_error(program, error);
    run_trap_steps(program, [&] {
        // An error raised by closing skips the report below and goes to the fatal one.
        program.console.close_all();
        report_error_line(program, error.number, section);
    });
    program.console.end_program();
}

}  // namespace abacora
