#pragma once
// The renderer: from what the terminal shows to the screen wanted, the
// fewest bytes it can find, built from the terminal's own capabilities. It
// does no input or output; the display writes what it returns.

#include <array>
#include <bitset>
#include <string>
#include <vector>

#include "console/screen.h"
#include "terminal/terminal_capabilities.h"

namespace abacora {

// The terminal's attributes in effect, in the terminal's terms: colour
// numbers as the terminal counts them (-1: its own colour) and the video
// attributes.
struct Pen {
    int foreground = -1;
    int background = -1;
    bool bold = false;
    bool reverse = false;
    bool blink = false;
    friend bool operator==(const Pen&, const Pen&) = default;
};

// What the terminal shows, as far as the program knows. A fresh one knows
// nothing: the first rendering clears the terminal and draws the screen.
struct TerminalView {
    // The screen's cells at the terminal's top left; a row not known is
    // drawn whole.
    ScreenCells cells{};
    std::bitset<screen_rows> rows_known{};
    // The cursor, rows and columns from 1; 0: not known.
    int row = 0;
    int column = 0;
    Pen pen{};
    bool pen_known = false;
    // The terminal's height, for giving back the whole of it as the
    // scrolling region after a scroll.
    int terminal_rows = screen_rows;
    // Its width: after its last column the cursor is placed again.
    int terminal_columns = screen_columns;

    // After a resize or anything else that may have changed the terminal.
    void forget() {
        rows_known.reset();
        row = column = 0;
        pen_known = false;
    }
};

// A parameterised string expanded once for each parameter, when it is
// first wanted: the same moves and colours come again and again, and each
// expansion costs more than the rest of a cell's drawing.
class Expansions {
public:
    Expansions(std::string pattern, int parameters);
    bool empty() const { return pattern_.empty(); }
    const std::string& operator()(int parameter) const;
    // No expansion is shorter: a move that cannot beat another with it is
    // not expanded at all.
    std::size_t shortest() const { return shortest_; }

private:
    std::string pattern_;
    std::size_t shortest_;
    mutable std::vector<std::string> values_;
    mutable std::vector<bool> known_;
};

class Renderer {
public:
    // Draws in colours when `colours` and the terminal has at least 8,
    // else in video attributes (see monochrome.h).
    Renderer(TerminalCapabilities capabilities, bool colours);

    // The bytes that take the terminal from `view` to `wanted`, with the
    // cursor on `row`, `column` (column 81, a pending wrap, shows on 80);
    // `view` then holds the new state.
    std::string render(TerminalView& view, const ScreenCells& wanted, int row, int column) const;

    // Attributes off and the terminal's own colours, as the shell expects.
    std::string terminal_colours() const;
    // The cursor to column 1 of `row` (from 1), from anywhere.
    std::string cursor_to_row(int row) const;

    const TerminalCapabilities& capabilities() const { return capabilities_; }

    // How a cell shows: its attribute's look, without bold and blink for a
    // blank, on which they show nothing (so that erasing can draw it).
    const Pen& look_of(const Cell& cell) const;
    const std::string& glyph_of_code(std::uint8_t code) const;
    // hpa, vpa and cuf for the screen's columns and rows; setaf and setab
    // for the terminal's colours 0 to 15 and 0 to 7.
    const Expansions& column_address() const { return column_address_; }
    const Expansions& row_address() const { return row_address_; }
    const Expansions& parm_right() const { return parm_right_; }
    const Expansions& foreground() const { return foreground_; }
    const Expansions& background() const { return background_; }
    std::size_t shortest_cursor_address() const { return shortest_cursor_address_; }
    // Whether the cell shows as it should when written in this pen: on a
    // blank, bold and blink show nothing.
    bool shows_in(const Cell& cell, const Pen& pen) const;
    // Whether erasing with this pen leaves blanks that look as it does.
    bool erases_as(const Pen& pen) const;

private:
    Pen colour_look(std::uint8_t attribute) const;
    static Pen plain_look(std::uint8_t attribute);
    void make_looks(std::uint8_t attribute) const;

    TerminalCapabilities capabilities_;
    bool colours_;
    // Each attribute's looks, made when it is first drawn: a screen uses a
    // handful of the 256.
    mutable std::array<Pen, 256> looks_{};
    mutable std::array<Pen, 256> blank_looks_{};
    mutable std::bitset<256> looks_made_{};
    Expansions column_address_;
    Expansions row_address_;
    Expansions parm_right_;
    Expansions foreground_;
    Expansions background_;
    std::size_t shortest_cursor_address_;
    // Each code's glyph in UTF-8, made when it is first drawn.
    mutable std::array<std::string, 256> glyphs_{};
};

}  // namespace abacora
