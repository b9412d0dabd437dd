#pragma once
// The program-wide state: the console and the few variables that every part
// of the program shares. Each tool keeps its own state in its own object.

#include <exception>
#include <optional>

#include "console/console.h"

namespace abacora {

struct LastError {
    int number = 0;
    int section = 0;
};

struct Program {
    explicit Program(Console& program_console) : console(program_console) {}

    Console& console;
    // The block of the program that holds the step now running; the error
    // trap reports it.
    int section = 0;
    std::optional<LastError> last_error;

    Screen& screen() { return console.screen(); }
};

// Marks the block that a routine begins. When the block is left normally the
// enclosing block's number comes back; when an error unwinds through it the
// number stays, so the trap sees the block that held the failing step.
class Section {
public:
    Section(Program& program, int number)
        : program_(program), saved_(program.section), unwinding_(std::uncaught_exceptions()) {
        program.section = number;
    }
    ~Section() {
        if (std::uncaught_exceptions() == unwinding_) program_.section = saved_;
    }
    Section(const Section&) = delete;
    Section& operator=(const Section&) = delete;

private:
    Program& program_;
    int saved_;
    int unwinding_;
};

}  // namespace abacora
