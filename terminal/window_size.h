#pragma once
// The terminal's size in characters, always as the terminal itself reports
// it, and the request that asks a terminal window to take another size
// (honoured by xterm where window operations are allowed, and by some other
// terminals).

#include <chrono>
#include <optional>
#include <string>

namespace abacora {

struct WindowSize {
    int rows = 0;
    int columns = 0;
    friend bool operator==(const WindowSize&, const WindowSize&) = default;
};

// The size the terminal `fd` reports; none when it reports none.
std::optional<WindowSize> window_size_of(int fd);

// Whether the screen fits in a terminal of this size.
bool holds_screen(WindowSize size);

// The size to ask of a terminal too small for the screen: each side as large
// as the screen's at least, and no side made smaller.
WindowSize grown_to_hold_screen(WindowSize size);

// The bytes that ask the terminal to take this size (CSI 8 ; rows ; columns t).
std::string resize_request(WindowSize size);

// Inside tmux or screen the size of a window is theirs to set, and a
// request goes no further than them.
bool inside_multiplexer();
// Inside tmux: its own command is the way to a larger window.
bool inside_tmux();

// Waits up to `longest` for the terminal `fd` to report a size other than
// `old`; returns early when a signal asks the program to end.
void wait_for_size_other_than(int fd, WindowSize old, std::chrono::milliseconds longest);

}  // namespace abacora
