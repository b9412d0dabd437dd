#pragma once
// The renderer: from what the terminal shows to the screen wanted, the
// fewest bytes it can find, built from the terminal's own capabilities. It
// does no input or output; the display writes what it returns.

#include <array>
#include <bitset>
#include <string>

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
    bool draws_in_colours() const { return colours_; }

    // How a cell shows: its attribute's look, without bold and blink for a
    // blank, on which they show nothing (so that erasing can draw it).
    const Pen& look_of(const Cell& cell) const {
        return cell.code == ' ' ? blank_looks_[cell.attribute] : looks_[cell.attribute];
    }
    const std::string& glyph_of_code(std::uint8_t code) const { return glyphs_[code]; }
    // Whether the cell shows as it should when written in this pen: on a
    // blank, bold and blink show nothing.
    bool shows_in(const Cell& cell, const Pen& pen) const;
    // Whether erasing with this pen leaves blanks that look as it does.
    bool erases_as(const Pen& pen) const;

private:
    Pen colour_look(std::uint8_t attribute) const;
    static Pen plain_look(std::uint8_t attribute);

    TerminalCapabilities capabilities_;
    bool colours_;
    std::array<Pen, 256> looks_{};
    std::array<Pen, 256> blank_looks_{};
    // Each code's glyph in UTF-8.
    std::array<std::string, 256> glyphs_{};
};

}  // namespace abacora
