#pragma once
// The terminal's size in characters, always as the terminal itself reports
// it.

#include <optional>

namespace abacora {

struct WindowSize {
    int rows = 0;
    int columns = 0;
    friend bool operator==(const WindowSize&, const WindowSize&) = default;
};

// The size the terminal `fd` reports; none when it reports none.
std::optional<WindowSize> window_size_of(int fd);

}  // namespace abacora
