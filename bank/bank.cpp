/*
 * Builds the bank tool's state once, then runs the option menu on it without end, so entries last
 * from choice to choice.
 */
#include "bank/bank.h"

#include "bank/bank_sections.h"
#include "bank/bank_state.h"
#include "bank/option_menu.h"
#include "shell/restart.h"

namespace abacora {

void run_bank(Program& program) {
    Section section(program, sections::bank_start);
    state_reset(program);
    BankState bank{program.console.file_system()};
    bank.current_file_name = "None";
    for (;;) run_option_menu(program, bank);
}

}  // namespace abacora
