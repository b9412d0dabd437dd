#pragma once
// The terminal's display: it renders the screen model at the terminal's
// top-left with a renderer of its own, sends what changed in one write, and
// shows a notice while the terminal is smaller than the screen, which it
// first asks to grow. Its bytes go out through a ScreenOutput, so that no
// terminal can hold the program; while the terminal takes no more, updates
// wait, and once it has room it gets the newest screen, never a queue of
// old ones.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <termios.h>

#include "terminal/renderer.h"
#include "terminal/screen_output.h"
#include "terminal/window_size.h"

namespace abacora {

class TerminalDisplay {
public:
    // Takes over the terminal `terminal`, of the type `capabilities` tell
    // of, writing the screen to `out` (the terminal itself, or a pipe or a
    // file), in colours when they are wanted and the terminal has them;
    // none when no output can be had.
    static std::unique_ptr<TerminalDisplay> open(TerminalCapabilities capabilities, int terminal, int out,
                                                 bool colours_wanted);
    // Gives the terminal back as it found it, except that the last screen
    // stays on it (no alternate screen, no row cleared) with the cursor
    // below the program's last output. Its last bytes wait a moment at most
    // for a terminal that takes nothing.
    ~TerminalDisplay();
    TerminalDisplay(const TerminalDisplay&) = delete;
    TerminalDisplay& operator=(const TerminalDisplay&) = delete;

    // Brings the terminal up to date with these cells and puts its cursor on
    // row, column (a pending wrap, column 81, shows on column 80). Never
    // waits: while the terminal takes no more, the screen waits for
    // `send_more`.
    void show(const ScreenCells& cells, int row, int column);
    // The descriptor to poll for room while bytes wait for the terminal, -1
    // while none wait.
    int waiting_output() const { return output_->waiting() ? output_->fd() : -1; }
    // When a slow line will have room for a screen that waits for it; none
    // while no screen waits so.
    std::optional<ScreenOutput::Clock::time_point> room_at() const;
    // The terminal has room again: what waited, then the newest screen.
    void send_more();
    // Reads the terminal's size again after it changed: the notice below
    // 80 by 25, else the screen drawn again whole.
    void resize();
    // True while the terminal is smaller than the screen and shows the
    // notice instead.
    bool shows_size_notice() const { return too_small_; }
    void bell();
    // Bytes of the program's own for the terminal, such as the Linux
    // console's bell escapes: they go out after the screen's bytes so far,
    // in the same non-blocking way.
    void add_to_output(std::string_view bytes);

    // Gives the terminal back as the end does, while the program is
    // stopped, and takes it again with the screen drawn whole.
    void give_terminal_back();
    void take_terminal_again();

    // For a crash: the descriptor the screen goes to, the flags to give it
    // back (-1: none), and the bytes that set the terminal right: attributes
    // and colours off, the cursor shown, at the bottom, and the terminal's
    // old size asked for when the program asked for another.
    int output_fd() const { return output_->fd(); }
    int output_flags() const { return output_->shared_flags(); }
    std::string emergency_reset() const;

private:
    TerminalDisplay(TerminalCapabilities capabilities, bool colours, int terminal, std::unique_ptr<ScreenOutput> output);
    void ask_to_hold_screen();
    void take_size();
    void draw();
    void draw_unless_full();
    void draw_notice();
    void leave_for_the_shell();
    std::string cursor_below() const;
    bool cursor_row_is_empty() const;

    Renderer renderer_;
    // The terminal the program runs on, whose size and modes count.
    int terminal_;
    std::unique_ptr<ScreenOutput> output_;
    std::optional<termios> shell_modes_;
    // The program's modes of the terminal, kept while it is stopped.
    std::optional<termios> program_modes_;
    // What the terminal will show once it has taken the bytes sent.
    TerminalView view_;
    // The newest screen given; blanks until the first.
    ScreenCells wanted_{};
    int cursor_row_ = 1;
    int cursor_column_ = 1;
    // The newest screen is not drawn yet, as the terminal had no room.
    bool held_ = false;
    // Until the first screen or a change of size, nothing is drawn.
    bool size_known_ = false;
    bool too_small_ = false;
    WindowSize size_{};
    // The size asked of a terminal too small at the start, the size it had,
    // and whether it took the one asked.
    std::optional<WindowSize> asked_size_;
    WindowSize size_before_{};
    bool grown_ = false;
};

}  // namespace abacora
