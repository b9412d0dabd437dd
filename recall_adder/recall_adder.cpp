#include "recall_adder/recall_adder.h"

#include "shell/restart.h"

namespace abacora {

// Until this tool is built, entering it only restarts the program.
void run_recall_adder(Program&) { restart(); }

}  // namespace abacora
