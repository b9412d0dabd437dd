#include "column_adder/column_adder.h"

#include "shell/restart.h"

namespace abacora {

// Until this tool is built, entering it only restarts the program.
void run_column_adder(Program&) { restart(); }

}  // namespace abacora
