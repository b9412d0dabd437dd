/*
 * Turns a stream of character codes into cells, a cursor and scrolling within a viewport. Printing
 * goes through `send`, which writes a cell in the current colours and hands line ends to
 * `line_end_here`, which moves down or scrolls. Column 81 stands for a wrap still pending: it is
 * carried out by the next printable character, so filling the last row does not scroll at once.
 */
#include "console/screen.h"

#include <algorithm>

#include "console/run_error.h"

namespace abacora {

namespace {

constexpr std::uint8_t code_line_end = 13;
constexpr std::uint8_t code_line_feed = 10;
constexpr std::uint8_t code_cursor_up = 30;
constexpr std::uint8_t first_printable = 32;
constexpr int max_foreground = 31;
constexpr int max_background = 15;

[[noreturn]] void illegal_call() { throw RunError{err::illegal_function_call}; }

}  // namespace

// The cells start with attribute 0, so clearing gives them the starting colours.
Screen::Screen() { clear(); }

std::uint8_t Screen::attribute() const {
    const int blink = (foreground_ >> 4) & 1;
    // Only three background bits fit, so 8-15 look like 0-7. Foreground 20 on background 1 gives
    // blink 1 and colour 4: 0x80 | 0x10 | 0x04 = 0x94.
    return static_cast<std::uint8_t>((blink << 7) | ((background_ & 7) << 4) | (foreground_ & 15));
}

void Screen::clear() {
    const Cell blank{' ', attribute()};
    std::fill(cells_.begin() + index(top_, 1), cells_.begin() + index(bottom_, 1) + screen_columns,
              blank);
    row_ = top_;
    column_ = 1;
}

void Screen::set_colours(int foreground, std::optional<int> background) {
    if (foreground < 0 || foreground > max_foreground) illegal_call();
    // Both numbers are checked before either is stored, so an error leaves the colours as they
    // were.
    if (background && (*background < 0 || *background > max_background)) illegal_call();
    foreground_ = foreground;
    if (background) background_ = *background;
}

void Screen::place_cursor(int row, int column) {
    const bool row_ok = (row >= top_ && row <= bottom_) || (row == screen_rows && row > bottom_);
    if (!row_ok || column < 1 || column > screen_columns) illegal_call();
    row_ = row;
    column_ = column;
}

void Screen::place_cursor_with_wrap_pending(int row) {
    place_cursor(row, screen_columns);
    // `place_cursor` refuses column 81, so it checks the row with column 80 first.
    column_ = screen_columns + 1;
}

void Screen::set_viewport(int top, int bottom) {
    if (top < 1 || top > bottom || bottom > screen_rows) illegal_call();
    top_ = top;
    bottom_ = bottom;
    row_ = top;
    column_ = 1;
}

void Screen::reset_viewport() { set_viewport(1, screen_rows); }

void Screen::scroll_viewport() {
    // The ranges overlap, which a forward copy allows because the target starts earlier. In a
    // viewport of one row the source is empty and only the blanking below takes effect.
    std::copy(cells_.begin() + index(top_ + 1, 1), cells_.begin() + index(bottom_, 1) + screen_columns,
              cells_.begin() + index(top_, 1));
    std::fill_n(cells_.begin() + index(bottom_, 1), screen_columns, Cell{' ', attribute()});
}

void Screen::line_end_here() {
    column_ = 1;
    // On row 25 below the viewport there is no row to move to: the viewport scrolls and the cursor
    // stays on row 25.
    if (row_ == bottom_ || (row_ == screen_rows && row_ > bottom_))
        scroll_viewport();
    else
        ++row_;
}

void Screen::send(std::uint8_t code) {
    if (code >= first_printable) {
        if (column_ > screen_columns) line_end_here();
        cells_[index(row_, column_)] = Cell{code, attribute()};
        ++column_;
    } else if (code == code_line_end || code == code_line_feed) {
        // A pending wrap is absorbed here: from column 81 of row 3, code 13 leads to row 4, not
        // row 5.
        line_end_here();
    } else if (code == code_cursor_up) {
        if (row_ != top_) --row_;
    }
}

int Screen::cursor_row() const {
    if (column_ <= screen_columns) return row_;
    return row_ == bottom_ || row_ == screen_rows ? row_ : row_ + 1;
}

std::uint8_t Screen::character_at(int row, int column) const {
    if (row < 1 || row > screen_rows || column < 1 || column > screen_columns) illegal_call();
    return cell(row, column).code;
}

std::string Screen::row_text(int row) const {
    std::string text(screen_columns, ' ');
    for (int c = 1; c <= screen_columns; ++c) text[c - 1] = static_cast<char>(cell(row, c).code);
    return text;
}

}  // namespace abacora
