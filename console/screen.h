#pragma once
// The 80 by 25 colour text screen as a pure model: cells, cursor, viewport and
// colours. It knows nothing of the terminal; a backend only renders it.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "console/print_target.h"

namespace abacora {

inline constexpr int screen_rows = 25;
inline constexpr int screen_columns = 80;

// Attribute byte of a cell: bits 0-3 foreground, 4-6 background, 7 blink.
struct Cell {
    std::uint8_t code = ' ';
    std::uint8_t attribute = 0;
    friend bool operator==(const Cell&, const Cell&) = default;
};

// Every cell of the screen, row by row from the top left.
using ScreenCells = std::array<Cell, screen_rows * screen_columns>;

// Colour numbers of the text screen.
namespace colour {
inline constexpr int black = 0;
inline constexpr int blue = 1;
inline constexpr int magenta = 5;
inline constexpr int light_green = 10;
inline constexpr int light_cyan = 11;
inline constexpr int light_red = 12;
inline constexpr int bright_white = 15;
}  // namespace colour

class Screen final : public PrintTarget {
public:
    Screen();

    // Fills the viewport with blanks in the current colours; the cursor goes
    // to column 1 of the viewport's top row.
    void clear();
    // Foreground 0-31 (16-31 blink), background 0-15; error 5 beyond them.
    void set_colours(int foreground, std::optional<int> background = std::nullopt);
    // Error 5 for a row outside the viewport (row 25 is allowed below it) or
    // a column outside 1-80. A pending wrap is dropped.
    void place_cursor(int row, int column);
    // Puts the cursor just past column 80 of the row with its wrap pending,
    // as printing a character there leaves it: for the line editor, which
    // must put the cursor back after the last character it shows.
    void place_cursor_with_wrap_pending(int row);
    void set_viewport(int top, int bottom);
    void reset_viewport();

    int column() const override { return column_; }
    // Codes 32 and up are written; 13 and 10 end the line; 30 moves up.
    void send(std::uint8_t code) override;

    // The cursor's row; while a wrap is pending, the row the next character
    // will be written on.
    int cursor_row() const;
    // The row the cursor stands on now (for rendering).
    int row() const { return row_; }
    // Error 5 outside 1-25 by 1-80.
    std::uint8_t character_at(int row, int column) const;

    const Cell& cell(int row, int column) const { return cells_[index(row, column)]; }
    // All the cells at once, for a backend that renders them.
    const ScreenCells& cells() const { return cells_; }
    // The 80 character codes of a row, as a string (for tests and tools).
    std::string row_text(int row) const;
    std::uint8_t attribute() const;
    int foreground() const { return foreground_; }
    int background() const { return background_; }
    int viewport_top() const { return top_; }
    int viewport_bottom() const { return bottom_; }

private:
    static int index(int row, int column) { return (row - 1) * screen_columns + (column - 1); }
    void line_end_here();
    void scroll_viewport();

    ScreenCells cells_{};
    int row_ = 1;
    int column_ = 1;
    int top_ = 1;
    int bottom_ = screen_rows;
    int foreground_ = colour::light_green;
    int background_ = colour::black;
};

}  // namespace abacora
