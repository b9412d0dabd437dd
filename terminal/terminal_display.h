#pragma once
// The terminal's display, driven through ncursesw: it renders the screen
// model at the terminal's top-left, sends only what changed, and shows a
// notice while the terminal is smaller than the screen, which it first asks
// to grow. Its bytes go out through a ScreenOutput, so that no terminal can
// hold the program. The library's headers stay inside the .cpp, so that
// their macros reach no other file.

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "terminal/screen_diff.h"
#include "terminal/window_size.h"

namespace abacora {

class TerminalDisplay {
public:
    // Takes over the terminal on `out` and `in` as the terminal type `type`
    // (nullptr: $TERM), in colours when they are wanted and the terminal has
    // them; none when the library cannot drive it. The terminal is `out`
    // when that is one, else `in` (the screen then goes into a pipe or a
    // file).
    static std::unique_ptr<TerminalDisplay> open(const char* type, std::FILE* out, std::FILE* in,
                                                 bool colours_wanted);
    // Gives the terminal back as it found it, except that the last screen
    // stays on it (no alternate screen, no row cleared) with the cursor
    // below the program's last output. Its last bytes wait a moment at most
    // for a terminal that takes nothing.
    ~TerminalDisplay();
    TerminalDisplay(const TerminalDisplay&) = delete;
    TerminalDisplay& operator=(const TerminalDisplay&) = delete;

    // Brings the terminal up to date with these cells and puts its cursor on
    // row, column (a pending wrap, column 81, shows on column 80). These
    // calls wait for a terminal that takes no more, and end the program
    // (ProgramExit) when a signal asks for the end meanwhile.
    void show(const ScreenCells& cells, int row, int column);
    // Reads the terminal's size again after it changed: the notice below
    // 80 by 25, else the screen drawn again whole.
    void resize();
    // True while the terminal is smaller than the screen and shows the
    // notice instead.
    bool shows_size_notice() const { return too_small_; }
    void bell();
    // Bytes of the program's own for the terminal, such as the Linux
    // console's bell escapes: they go out after the screen's bytes so far,
    // with the next update (or the end), in the same non-blocking way.
    void add_to_output(std::string_view bytes);

    // Gives the terminal back as the end does, while the program is
    // stopped, and takes it again with the screen drawn whole.
    void give_terminal_back();
    void take_terminal_again();

    // The bytes that set the terminal right without the library, for a
    // crash: attributes and colours off, the cursor shown, at the bottom,
    // and the terminal's old size asked for when the program asked for
    // another.
    std::string emergency_reset() const;

private:
    struct Session;
    explicit TerminalDisplay(std::unique_ptr<Session> session);
    void ask_to_hold_screen();
    void take_size();
    void draw_all();
    void draw_notice();
    void place_cursor();
    void leave_for_the_shell();
    void leave_cursor_below();
    bool cursor_row_is_empty() const;

    std::unique_ptr<Session> session_;
    // The cells last given, which the window holds unless the notice does.
    ScreenCells shown_{};
    int cursor_row_ = 1;
    int cursor_column_ = 1;
    // Until the first screen or a change of size, nothing is drawn.
    bool size_known_ = false;
    bool too_small_ = false;
    // The size asked of a terminal too small at the start, the size it had,
    // and whether it took the one asked.
    std::optional<WindowSize> asked_size_;
    WindowSize size_before_{};
    bool grown_ = false;
};

}  // namespace abacora
