#pragma once

#include "console/screen.h"

namespace abacora {

// Draws the title screen with the main menu; the cursor rests at row 16,
// column 1, in light green on black.
void draw_title_screen(Screen& screen);

}  // namespace abacora
