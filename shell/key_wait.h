#pragma once

#include "shell/program_state.h"

namespace abacora {

// Empties the last key, then polls until a key arrives and keeps it there.
void key_wait(Program& program);

// "PRESS A KEY TO CONTINUE." at column 27, then the key wait.
void key_pause(Program& program);

}  // namespace abacora
