#include "bank/ledger_listing.h"

namespace abacora {

// Not built yet: returns to the option menu.
void list_ledger(Program&, BankState&) {}

}  // namespace abacora
