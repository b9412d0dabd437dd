#pragma once

#include <string>

namespace abacora {

// Why the terminal type `type` (nullptr: $TERM) cannot be driven, "" when
// it can: the terminal library does not know it, or the type cannot place
// the cursor or clear the screen. Nothing is sent to the terminal `fd`.
std::string why_terminal_type_is_unusable(const char* type, int fd);

}  // namespace abacora
