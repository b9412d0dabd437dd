#pragma once
// Option 1: cheques and credits added at the end of the ledger, each followed by the balance.

#include "bank/bank_state.h"
#include "shell/program_state.h"

namespace abacora {

void new_entries(Program& program, BankState& bank);

}  // namespace abacora
