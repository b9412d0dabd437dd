#pragma once
// Text from outside the program (a file name, a print command's error line)
// as the screen or the terminal can show it: a control character would move
// the cursor or change the terminal's modes instead.

#include <string>
#include <string_view>

namespace abacora {

// The text with every control character, DEL included, shown as "?".
std::string with_controls_shown(std::string_view text);

}  // namespace abacora
