/*
 * Asks the terminal driver for the size; a failed call or a zero dimension gives none.
 */
#include "console/terminal/window_size.h"

#include <sys/ioctl.h>

namespace abacora {

std::optional<WindowSize> window_size_of(int fd) {
    winsize size{};
    if (ioctl(fd, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) return std::nullopt;
    return WindowSize{size.ws_row, size.ws_col};
}

}  // namespace abacora
