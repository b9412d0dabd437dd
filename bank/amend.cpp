#include "bank/amend.h"

namespace abacora {

// Not built yet: returns to the option menu.
void amend_and_erase(Program&, BankState&) {}

}  // namespace abacora
