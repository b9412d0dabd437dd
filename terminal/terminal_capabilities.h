#pragma once
// What a terminal type can do, read once from its terminfo entry: the
// strings the renderer builds its bytes from, with their padding taken out
// (a terminal on a pty or a network needs none), and the facts that decide
// how it erases and wraps.

#include <optional>
#include <string>

namespace abacora {

struct TerminalCapabilities {
    // Cursor movement. Parameterised strings are expanded with expanded().
    std::string cursor_address;  // cup
    std::string column_address;  // hpa
    std::string row_address;     // vpa
    std::string parm_right;      // cuf
    std::string cursor_right;    // cuf1
    std::string cursor_left;     // cub1
    std::string cursor_down;     // cud1
    std::string carriage_return; // cr
    // Erasing and scrolling.
    std::string clear_screen;          // clear
    std::string clear_to_line_end;     // el
    std::string clear_to_screen_end;   // ed
    std::string scroll_region;         // csr
    std::string scroll_forward;        // ind
    // Attributes and colours.
    std::string attributes_off;  // sgr0
    std::string colours_off;     // op
    std::string bold;
    std::string reverse;         // rev
    std::string blink;
    std::string cursor_shown;    // cnorm
    std::string bell;            // bel
    std::string foreground;      // setaf
    std::string background;      // setab
    int colours = 0;             // colors; 0 when it cannot set both
    bool erases_in_background = false;  // bce
    bool wraps_late = false;            // xenl: after the last column, the wrap waits
};

// The capabilities of the terminal type `type` (nullptr: $TERM) from its
// terminfo entry; none when terminfo does not know it. Nothing is written
// to any terminal.
std::optional<TerminalCapabilities> capabilities_of(const char* type);

// Whether the screen can be drawn on such a terminal: it must place the
// cursor and clear the screen.
bool can_draw_screen(const TerminalCapabilities& capabilities);

// A parameterised string with its parameters put in: by the program itself
// where string_expansion.h covers it, else by terminfo (tiparm).
std::string expanded(const std::string& pattern, int first);
std::string expanded(const std::string& pattern, int first, int second);

}  // namespace abacora
