/*
 * Waits for one key and leaves it in last_key; key_pause prompts first, under section 9100, which
 * an error during the wait then leaves in program.section.
 */
#include "shell/key_wait.h"
#include "shell/sections.h"

namespace abacora {

namespace {
constexpr int key_pause_column = 27;
}  // namespace

void key_wait(Program& program) {
    program.last_key.clear();
    program.last_key = program.console.wait_key();
}

void key_pause(Program& program) {
    Section section(program, sections::key_pause);
    program.screen().tab(key_pause_column);
    program.screen().text("PRESS A KEY TO CONTINUE.", End::line);
    key_wait(program);
}

}  // namespace abacora
