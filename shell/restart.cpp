#include "shell/restart.h"

#include "console/run_error.h"

namespace abacora {

void state_reset(Program& program) {
    program.console.close_all();
    program.last_key.clear();
    program.listing_flag = 0;
    program.last_error.reset();
}

void restart() { throw Restart{}; }

}  // namespace abacora
