/*
 * Replaces control bytes one for one, so the text keeps its length.
 */
#include "console/visible_text.h"

namespace abacora {

namespace {

constexpr unsigned char first_printable = 32;
constexpr unsigned char delete_code = 127;
constexpr char shown_instead = '?';

}  // namespace

std::string with_controls_shown(std::string_view text) {
    std::string shown(text);
    for (char& c : shown) {
        // Plain char may be signed; without the cast, bytes from 128 up could compare below 32.
        const auto code = static_cast<unsigned char>(c);
        if (code < first_printable || code == delete_code) c = shown_instead;
    }
    return shown;
}

}  // namespace abacora
