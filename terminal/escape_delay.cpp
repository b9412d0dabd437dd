/*
 * Turns a text setting in milliseconds into seconds, with the usual delay as fallback.
 */
#include "terminal/escape_delay.h"

#include <charconv>
#include <cstring>

namespace abacora {

double escape_delay_from(const char* setting) {
    if (setting == nullptr) return usual_escape_delay;
    const char* end = setting + std::strlen(setting);
    int milliseconds = 0;
    const auto [stop, error] = std::from_chars(setting, end, milliseconds);
    // Trailing text is refused too: "50ms" parses as 50 but stops before the end.
    if (setting == end || error != std::errc{} || stop != end || milliseconds < 0) return usual_escape_delay;
    return milliseconds / 1000.0;
}

}  // namespace abacora
