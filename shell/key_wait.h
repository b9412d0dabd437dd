#pragma once

#include "shell/program_state.h"

namespace abacora {

// Polls until a key arrives and returns it: the key that the main menu,
// the bank tool's questions and the amend scan go by.
Key key_wait(Program& program);

// "PRESS A KEY TO CONTINUE." at column 27, then the key wait; returns its
// key.
Key key_pause(Program& program);

}  // namespace abacora
