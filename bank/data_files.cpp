#include "bank/data_files.h"

namespace abacora {

// Not built yet: returns to the option menu.
void load_ledger(Program&, BankState&) {}
void save_ledger(Program&, BankState&) {}

}  // namespace abacora
