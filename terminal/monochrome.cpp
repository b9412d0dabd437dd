/*
 * Decodes a cell's colour attribute into reverse, bold and blink flags.
 */
#include "terminal/monochrome.h"

namespace abacora {

namespace {

constexpr int black = 0;
constexpr int grey = 8;
constexpr int light_green = 10;
constexpr int bright_bit = 8;
constexpr std::uint8_t blink_bit = 0x80;

}  // namespace

MonochromeLook monochrome_look(std::uint8_t attribute) {
    const int foreground = attribute & 15;
    // Masking with 7 drops the blink bit, so 0x87 blinks without reverse.
    const int background = (attribute >> 4) & 7;
    MonochromeLook look;
    look.reverse = background != black;
    // Attribute 0x0C gives bold; 0x0A does not.
    look.bold = (foreground & bright_bit) != 0 && foreground != grey && foreground != light_green;
    look.blink = (attribute & blink_bit) != 0;
    return look;
}

}  // namespace abacora
