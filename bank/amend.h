#pragma once
// Option 6: scan the ledger by entry number, correct an entry or erase it.

#include "bank/bank_state.h"
#include "shell/program_state.h"

namespace abacora {

void amend_and_erase(Program& program, BankState& bank);

}  // namespace abacora
