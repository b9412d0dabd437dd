#pragma once
// Options 4 and 5: the ledger with its balances on the screen, and on the printer for 5.

#include "bank/bank_state.h"
#include "shell/program_state.h"

namespace abacora {

// Where the listing goes: the screen alone (the preview), or the screen and
// the printer (the printout).
enum class ListingDestination { screen, screen_and_printer };

void list_ledger(Program& program, BankState& bank, ListingDestination destination);

}  // namespace abacora
