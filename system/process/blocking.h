#pragma once
// Whether a descriptor's reads and writes wait: the printer's destinations
// are opened without waiting and then made to wait, the print command's
// pipes the other way round.

namespace abacora {

// False when the descriptor's flags cannot be read or set.
bool set_blocking(int fd, bool blocking);

}  // namespace abacora
