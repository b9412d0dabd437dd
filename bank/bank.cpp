#include "bank/bank.h"

#include "shell/restart.h"

namespace abacora {

// Until this tool is built, entering it only restarts the program.
void run_bank(Program&) { restart(); }

}  // namespace abacora
