#pragma once
// Options 2 and 3: the ledger loaded from and saved to a .DAT data file.

#include "bank/bank_state.h"
#include "shell/program_state.h"

namespace abacora {

void load_ledger(Program& program, BankState& bank);
void save_ledger(Program& program, BankState& bank);

}  // namespace abacora
