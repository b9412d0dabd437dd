// A small program on the terminal backend, run under tmux by the tests:
//   terminal_driver fill  fills all 2000 cells, row by row in its own
//                         colours, waits for a key and ends.
//   terminal_driver keys  shows the codes of each key typed, one key a row
//                         from row 2, until "q".

#include <string>
#include <string_view>

#include "console/screen.h"
#include "terminal/terminal_platform.h"

namespace {

using namespace abacora;

// The last row ends in code page 437 characters, the bottom-right cell too.
constexpr std::string_view last_row_end = "\xc9\xcd\xbb\xb0\xb1\xb2\xe1\x82\x9c\xab";
constexpr int blinking = 16;

void fill(Screen& screen) {
    for (int row = 1; row <= screen_rows; ++row) {
        if (row <= 16)
            screen.set_colours(row - 1, 0);
        else if (row < screen_rows)
            screen.set_colours(15, row - 17);
        else
            screen.set_colours(14 + blinking, 1);
        std::string text(screen_columns, static_cast<char>('A' + row - 1));
        if (row == screen_rows) text.replace(screen_columns - last_row_end.size(), last_row_end.size(), last_row_end);
        screen.place_cursor(row, 1);
        screen.text(text);
    }
}

// A key as its codes: the character's, or 0 and the scan code.
std::string codes_of(Key key) {
    if (key.is_extended()) return "0 " + std::to_string(code_of(key.scan_code()));
    return std::to_string(static_cast<unsigned char>(key.character()));
}

int show_keys(TerminalPlatform& terminal, Screen& screen) {
    screen.text("keys:");
    for (int row = 2;; row = row % screen_rows + 1) {
        terminal.show(screen);
        if (!terminal.wait_for_key(std::nullopt)) return 2;
        const std::optional<Key> key = terminal.take_key();
        if (!key) continue;
        if (key == Key{'q'}) return 0;
        screen.place_cursor(row, 1);
        screen.text(codes_of(*key));
    }
}

}  // namespace

int main(int argc, char** argv) {
    TerminalPlatform terminal;
    if (!terminal.is_open() || argc != 2) return 1;
    Screen screen;
    int status = 0;
    if (std::string_view(argv[1]) == "fill") {
        fill(screen);
        terminal.show(screen);
        if (!terminal.wait_for_key(std::nullopt)) status = 2;
    } else {
        status = show_keys(terminal, screen);
    }
    terminal.close();
    return status;
}
