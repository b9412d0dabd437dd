#pragma once
// What the recall adder's screens share: the mask of its figures and the
// cursor return that brings the cursor back to the row just typed on.

#include <string_view>

#include "console/screen.h"

namespace abacora {

inline constexpr std::string_view figure_mask = "#,###,###.##";
inline constexpr int figure_column = 30;
// The ten dashes drawn under a total.
inline constexpr std::string_view total_rule = "----------";

// A line end and two rows up: column 1 of the row above the cursor, which
// after a line read is the row that holds the answer, however the line end
// scrolled the screen.
inline void cursor_return(Screen& screen) {
    constexpr std::uint8_t cursor_up = 30;
    screen.line_end();
    screen.send(cursor_up);
    screen.send(cursor_up);
}

}  // namespace abacora
