// The escape delay from ESCDELAY: whole milliseconds, else the usual delay.

#include <gtest/gtest.h>

#include "terminal/escape_delay.h"

namespace abacora {
namespace {

TEST(EscapeDelay, WholeMillisecondsAreTaken) {
    // Milliseconds in, seconds out: 25 / 1000 = 0.025.
    EXPECT_DOUBLE_EQ(escape_delay_from("25"), 0.025);
    // Zero is a delay of its own, not an unset one.
    EXPECT_DOUBLE_EQ(escape_delay_from("0"), 0.0);
    EXPECT_DOUBLE_EQ(escape_delay_from("1000"), 1.0);
}

TEST(EscapeDelay, TheUsualDelayIsFiftyMilliseconds) {
    EXPECT_DOUBLE_EQ(escape_delay_from(nullptr), 0.05);
}

TEST(EscapeDelay, UnsetOrUnreadableKeepsTheUsualDelay) {
    // A sign, space, fraction or unit spoils the whole text, as do twenty nines, beyond 64 bits.
    // The cast lets the list deduce one element type.
    for (const char* setting : {static_cast<const char*>(nullptr), "", "-5", "+5", "5ms", " 5", "1.5", "abc",
                                "99999999999999999999"})
        EXPECT_DOUBLE_EQ(escape_delay_from(setting), usual_escape_delay) << (setting ? setting : "unset");
}

}  // namespace
}  // namespace abacora
