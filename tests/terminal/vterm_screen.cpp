/*
 * Reads cells, cursor and pen out of libvterm and compares them with the look that the screen
 * model calls for. Bytes go in through feed; cell turns libvterm's cell into a ShownCell, while
 * expected_look builds one from a model cell and the number of colours. Both pass through as_seen
 * before differences compares them, so details that do not show on a blank cannot make two cells
 * differ.
 */
#include "tests/terminal/vterm_screen.h"

#include <algorithm>
#include <array>

#include <vterm.h>

#include "console/code_page.h"
#include "terminal/monochrome.h"

namespace abacora::testing {

namespace {

constexpr int bright_bit = 8;
constexpr int blink_bit = 0x80;
constexpr int colours_with_bright = 16;
// The screen's colours 0 to 7 as terminal colour numbers.
constexpr std::array<int, 8> terminal_colour_of{0, 4, 2, 6, 1, 5, 3, 7};
constexpr int most_reported = 5;

// libvterm keeps a colour set by number as that number, and the terminal's
// own colours as flags on a colour of its own.
int colour_number(const VTermColor& colour, bool foreground) {
    // The own-colour flag is tested first, because a colour that carries it also holds an ordinary
    // colour value, which would otherwise be reported instead.
    if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&colour) : VTERM_COLOR_IS_DEFAULT_BG(&colour)) return own_colour;
    if (VTERM_COLOR_IS_INDEXED(&colour)) return colour.indexed.idx;
    return 1000;  // a colour given as red, green and blue: never sent
}

std::string described(const ShownCell& cell) {
    std::string text = "U+" + std::to_string(static_cast<unsigned>(cell.character)) + " fg " +
                       std::to_string(cell.foreground) + " bg " + std::to_string(cell.background);
    if (cell.bold) text += " bold";
    if (cell.reverse) text += " reverse";
    if (cell.blink) text += " blink";
    return text;
}

// Foreground, bold and blink are reset on a blank, so a renderer may leave any of them set while
// it writes spaces. Background and reverse stay, since they show without a glyph.
ShownCell as_seen(ShownCell cell) {
    if (cell.character != U' ') return cell;
    ShownCell blank;
    blank.background = cell.background;
    blank.reverse = cell.reverse;
    return blank;
}

}  // namespace

VtermScreen::VtermScreen(int rows, int columns) : vterm_(vterm_new(rows, columns)) {
    vterm_set_utf8(vterm_, 1);
    // Obtaining the screen before any input makes libvterm keep the cells that later bytes draw;
    // the hard reset starts them blank.
    VTermScreen* screen = vterm_obtain_screen(vterm_);
    vterm_screen_reset(screen, 1);
}

// The screen and state obtained from the terminal belong to it and are freed with it.
VtermScreen::~VtermScreen() { vterm_free(vterm_); }

void VtermScreen::feed(std::string_view bytes) { vterm_input_write(vterm_, bytes.data(), bytes.size()); }

ShownCell VtermScreen::cell(int row, int column) const {
    VTermScreenCell shown{};
    // libvterm counts rows and columns from 0, this class from 1.
    vterm_screen_get_cell(vterm_obtain_screen(vterm_), VTermPos{row - 1, column - 1}, &shown);
    ShownCell cell;
    cell.character = shown.chars[0] == 0 ? U' ' : shown.chars[0];
    cell.foreground = colour_number(shown.fg, true);
    cell.background = colour_number(shown.bg, false);
    cell.bold = shown.attrs.bold != 0;
    cell.reverse = shown.attrs.reverse != 0;
    cell.blink = shown.attrs.blink != 0;
    return cell;
}

std::pair<int, int> VtermScreen::cursor() const {
    VTermPos position{};
    vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &position);
    return {position.row + 1, position.col + 1};
}

int VtermScreen::erase_background() const {
    VTermValue value{};
    // This is the pen's background, as last set by the bytes fed, not the colour of the cell under
    // the cursor.
    vterm_state_get_penattr(vterm_obtain_state(vterm_), VTERM_ATTR_BACKGROUND, &value);
    return colour_number(value.color, false);
}

ShownCell expected_look(const Cell& cell, int colours) {
    ShownCell look;
    look.character = glyph_of(cell.code);
    // The low four bits are the foreground, the next three the background and the top one blink.
    // Attribute 0x1E has background 1, shown as 4, and foreground 14: its low three bits, 6,
    // become 3, shown as 11 with 16 colours, or as 3 in bold with 8.
    const int foreground = cell.attribute & 15;
    if (colours == 0) {
        const MonochromeLook plain = monochrome_look(cell.attribute);
        look.reverse = plain.reverse;
        look.bold = plain.bold;
        look.blink = plain.blink;
    } else {
        look.background = terminal_colour_of[(cell.attribute >> 4) & 7];
        look.foreground = terminal_colour_of[foreground & 7];
        if (foreground & bright_bit) {
            if (colours >= colours_with_bright) look.foreground += bright_bit;
            else look.bold = true;
        }
        look.blink = (cell.attribute & blink_bit) != 0;
    }
    return as_seen(look);
}

std::string differences(const VtermScreen& shown, const ScreenCells& wanted, int row, int column, int colours) {
    std::string found;
    int count = 0;
    for (int r = 1; r <= screen_rows; ++r)
        for (int c = 1; c <= screen_columns; ++c) {
            const ShownCell want = expected_look(wanted[(r - 1) * screen_columns + (c - 1)], colours);
            const ShownCell got = as_seen(shown.cell(r, c));
            if (got == want) continue;
            // Counting goes on past the limit for the total: 12 wrong cells give five lines and
            // then "12 cells differ".
            if (++count <= most_reported)
                found += "row " + std::to_string(r) + " column " + std::to_string(c) + ": wanted " +
                         described(want) + ", shown " + described(got) + "\n";
        }
    if (count > most_reported) found += std::to_string(count) + " cells differ\n";
    // With a wrap pending, libvterm still reports the last column, so a wanted column one past the
    // edge is compared as the last.
    const std::pair<int, int> cursor{row, std::min(column, screen_columns)};
    if (shown.cursor() != cursor)
        found += "cursor: wanted " + std::to_string(cursor.first) + "," + std::to_string(cursor.second) + ", shown " +
                 std::to_string(shown.cursor().first) + "," + std::to_string(shown.cursor().second) + "\n";
    return found;
}

}  // namespace abacora::testing
