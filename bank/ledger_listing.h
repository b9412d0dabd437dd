#pragma once
// Options 4 and 5: the ledger with its balances on the screen, and on the printer for 5.

#include "bank/bank_state.h"
#include "shell/program_state.h"

namespace abacora {

void list_ledger(Program& program, BankState& bank);

}  // namespace abacora
