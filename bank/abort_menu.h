#pragma once
// Option 7: save the entries, erase them, or abort to the title screen.

#include "bank/bank_state.h"
#include "shell/program_state.h"

namespace abacora {

// Asks until the choice is above 0 and below 4. Choice 3 restarts the
// program; every other valid choice returns to the option menu.
void abort_or_restart(Program& program, BankState& bank);

}  // namespace abacora
