#pragma once
// The renderer's bytes fed into a terminal emulator (vterm_screen.h): first
// those that draw screen A on a terminal of unknown content, then those
// from A to screen B; what the emulator shows after each must be the
// screen, cell for cell, colours and cursor included. For the property test
// and the fuzz target.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/screen.h"
#include "terminal/renderer.h"
#include "tests/terminal/vterm_screen.h"

namespace abacora::testing {

// A cursor, rows and columns from 1; column 81 is a pending wrap.
struct Position {
    int row = 1;
    int column = 1;
};

class RenderCheck {
public:
    // None when terminfo does not know the type. The screen stands at the
    // top of a terminal of `terminal_rows` rows.
    static std::optional<RenderCheck> of(const char* term, bool colours_wanted, int terminal_rows = screen_rows);

    // Where the emulator does not show A after A's bytes, or B after the
    // bytes from A to B; empty when it shows both.
    std::string differences_after(const ScreenCells& a, Position at_a, const ScreenCells& b, Position at_b) const;

private:
    RenderCheck(const TerminalCapabilities& capabilities, bool colours_wanted, int terminal_rows);
    // Without the background colour erase, each erase leaves the terminal's
    // own background, whatever colours are set.
    void feed(VtermScreen& screen, std::string_view bytes) const;

    Renderer renderer_;
    // The colours the screen is drawn in (0: video attributes alone).
    int colours_;
    int terminal_rows_;
    std::vector<std::string> erases_;
};

}  // namespace abacora::testing
