/*
 * Waits for a key through the console, with or without a prompt first.
 */
#include "shell/key_wait.h"
#include "shell/sections.h"

namespace abacora {

namespace {
constexpr int key_pause_column = 27;
}  // namespace

Key key_wait(Program& program) { return program.console.wait_key(); }

Key key_pause(Program& program) {
    // An error in the pause leaves 9100 in program.section.
    Section section(program, sections::key_pause);
    program.screen().tab(key_pause_column);
    program.screen().text("PRESS A KEY TO CONTINUE.", End::line);
    return key_wait(program);
}

}  // namespace abacora
