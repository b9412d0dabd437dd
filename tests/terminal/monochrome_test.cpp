// The screen without colours: reverse for a coloured background, bold for a
// bright foreground other than the ordinary light green (and grey).

#include <gtest/gtest.h>

#include "terminal/monochrome.h"

namespace abacora {
namespace {

struct LookCase {
    const char* what;
    std::uint8_t attribute;
    MonochromeLook look;
};

// Packs a PC text attribute: the foreground in the low four bits, the background above it, so
// on(15, 5) is 0x5F. The background must stay within 0 to 7, because 8 would set the blink bit.
constexpr std::uint8_t on(int foreground, int background) {
    return static_cast<std::uint8_t>(foreground | (background << 4));
}
// The top bit of the attribute, apart from both colours: on(14, 1) is 0x1E and becomes 0x9E when
// blinking.
constexpr std::uint8_t blinking = 0x80;

TEST(MonochromeLook, ColoursThatCarryMeaningBecomeReverseOrBold) {
    // An empty look means that no flag is set. The blinking cases show that blink is added to the
    // look the colours give and does not change it.
    const LookCase cases[] = {
        {"ordinary text, light green on black", on(10, 0), {}},
        {"title, bright white on magenta", on(15, 5), {.reverse = true, .bold = true}},
        {"bank title, blue on white", on(1, 7), {.reverse = true}},
        {"entry-limit message, light red on black", on(12, 0), {.bold = true}},
        {"credit notice, light cyan on black", on(11, 0), {.bold = true}},
        {"yellow", on(14, 0), {.bold = true}},
        {"light blue", on(9, 0), {.bold = true}},
        {"grey is the dim bright colour", on(8, 0), {}},
        {"white", on(7, 0), {}},
        {"red", on(4, 0), {}},
        {"black on cyan", on(0, 3), {.reverse = true}},
        {"blinking yellow on blue", static_cast<std::uint8_t>(on(14, 1) | blinking),
         {.reverse = true, .bold = true, .blink = true}},
        {"blinking ordinary text", static_cast<std::uint8_t>(on(10, 0) | blinking), {.blink = true}},
    };
    for (const LookCase& c : cases) EXPECT_EQ(monochrome_look(c.attribute), c.look) << c.what;
}

}  // namespace
}  // namespace abacora
