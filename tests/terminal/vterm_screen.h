#pragma once
// A terminal emulator in memory (libvterm, the one that editors embed),
// for checking cell by cell what a terminal shows after the bytes the
// program sends, and what each cell of the screen model should look like
// there.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "console/screen.h"

struct VTerm;

namespace abacora::testing {

// A colour as the terminal reports it: its number, or the terminal's own.
inline constexpr int own_colour = -1;

// How one cell shows on the terminal.
struct ShownCell {
    char32_t character = U' ';
    int foreground = own_colour;
    int background = own_colour;
    bool bold = false;
    bool reverse = false;
    bool blink = false;
    friend bool operator==(const ShownCell&, const ShownCell&) = default;
};

class VtermScreen {
public:
    VtermScreen(int rows, int columns);
    ~VtermScreen();
    VtermScreen(const VtermScreen&) = delete;
    VtermScreen& operator=(const VtermScreen&) = delete;

    void feed(std::string_view bytes);
    // Rows and columns from 1. An erased cell shows a blank.
    ShownCell cell(int row, int column) const;
    std::pair<int, int> cursor() const;
    // The background that erasing would leave now.
    int erase_background() const;

private:
    VTerm* vterm_;
};

// How a cell of the model should show on a terminal drawn with `colours`
// colours (16 or more: the bright ones are the terminal's 8 to 15; 8: bright
// is bold; 0: video attributes alone). A blank shows only its background,
// or its reverse video.
ShownCell expected_look(const Cell& cell, int colours);

// The first few cells, and the cursor, where the emulator does not show
// the model's screen; empty when it shows it exactly.
std::string differences(const VtermScreen& shown, const ScreenCells& wanted, int row, int column, int colours);

}  // namespace abacora::testing
