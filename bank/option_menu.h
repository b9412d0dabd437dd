#pragma once
// The bank tool's option menu: its screen, the question, the refusal of
// options that need entries on an empty ledger, and the dispatch.

#include "bank/bank_state.h"
#include "shell/program_state.h"

namespace abacora {

// One pass of the menu: draws it, takes the option number and runs that
// option. Option 99 stops the program.
void run_option_menu(Program& program, BankState& bank);

}  // namespace abacora
