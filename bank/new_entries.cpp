#include "bank/new_entries.h"

namespace abacora {

// Not built yet: returns to the option menu.
void new_entries(Program&, BankState&) {}

}  // namespace abacora
