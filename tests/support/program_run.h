#pragma once
// Runs the whole program on the headless console, from its title screen:
// for the tests of the program and the shell, which walk from the title.

#include "program/startup.h"
#include "tests/support/headless_run.h"

namespace abacora::testing {

struct ProgramRun : HeadlessRun {
    // Runs the program from its start until it ends (or no key is left).
    ProgramExit run() { return run_program(console); }
};

}  // namespace abacora::testing
