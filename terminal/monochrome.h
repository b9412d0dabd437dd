#pragma once
// How a cell shows when the screen is drawn without colours (NO_COLOR is
// set, or the terminal has none). Every text stays; the colours that carry
// meaning become video attributes:
//  - a background other than black stands out as a block: reverse video
//    (the title " Abacora." on magenta, the bank tool's title on white);
//  - a bright foreground other than light green, the program's ordinary
//    text colour, stands out as text: bold (the entry-limit message in
//    light red, the credit notice in light cyan). Grey is the dim one of
//    the bright colours and stays plain, as do the dark colours;
//  - blinking stays blinking.

#include <cstdint>

namespace abacora {

struct MonochromeLook {
    bool reverse = false;
    bool bold = false;
    bool blink = false;
    friend bool operator==(const MonochromeLook&, const MonochromeLook&) = default;
};

// The look of a cell attribute (bits 0-3 foreground, 4-6 background, 7 blink).
MonochromeLook monochrome_look(std::uint8_t attribute);

}  // namespace abacora
