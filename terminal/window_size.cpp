/*
 * Measures a terminal, works out and encodes a request for more room, and polls until the reported
 * size changes; sending the request is left to the caller.
 */
#include "terminal/window_size.h"

#include <algorithm>
#include <cstdlib>

#include <poll.h>
#include <sys/ioctl.h>

#include "console/screen.h"
#include "system/process/end_signal.h"

namespace abacora {

namespace {

constexpr int size_poll_milliseconds = 10;

bool is_set(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

}  // namespace

std::optional<WindowSize> window_size_of(int fd) {
    winsize size{};
    // A zero side means the size is not known, so it counts as no report.
    if (ioctl(fd, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) return std::nullopt;
    return WindowSize{size.ws_row, size.ws_col};
}

bool holds_screen(WindowSize size) { return size.rows >= screen_rows && size.columns >= screen_columns; }

WindowSize grown_to_hold_screen(WindowSize size) {
    return WindowSize{std::max(size.rows, screen_rows), std::max(size.columns, screen_columns)};
}

std::string resize_request(WindowSize size) {
    return "\x1b[8;" + std::to_string(size.rows) + ";" + std::to_string(size.columns) + "t";
}

bool inside_multiplexer() { return inside_tmux() || is_set("STY"); }

bool inside_tmux() { return is_set("TMUX"); }

void wait_for_size_other_than(int fd, WindowSize old, std::chrono::milliseconds longest) {
    for (auto waited = std::chrono::milliseconds(0); waited < longest && end_signal::noted() == 0;
         waited += std::chrono::milliseconds(size_poll_milliseconds)) {
        // A failed reading counts as unchanged, so the wait goes on.
        if (window_size_of(fd).value_or(old) != old) return;
        // With no descriptors this only sleeps; a caught signal cuts it short, so the loop
        // condition is tested again at once.
        poll(nullptr, 0, size_poll_milliseconds);
    }
}

}  // namespace abacora
