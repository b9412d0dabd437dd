#pragma once
// Helpers for driving the column adder.

#include <string>
#include <utility>
#include <vector>

#include "column_adder/column_adder.h"
#include "tests/support/tool_run.h"

namespace abacora::testing {

// The column adder, started as "2" at the title screen starts it.
struct SheetRun : ToolRun {
    SheetRun() : ToolRun(run_column_adder) {}
};

// A key for the instruction screen: the next keys go to the first cell of
// the sheet.
inline void open_sheet(HeadlessPlatform& keyboard) { keyboard.type("k"); }

// Each entry typed at its cell and ended with Enter.
inline void enter(HeadlessPlatform& keyboard, const std::vector<std::string>& entries) {
    for (const std::string& entry : entries) keyboard.type_line(entry);
}

inline void enter_times(HeadlessPlatform& keyboard, int times, const std::string& entry) {
    for (int k = 0; k < times; ++k) keyboard.type_line(entry);
}

// The figure fields of the six sheet columns, and of the final total.
inline constexpr int figure_fields[] = {1, 14, 27, 40, 53, 66};
inline constexpr int final_total_field = 65;

inline const std::string header = "Total= 0 ";

inline int tones_of(const HeadlessPlatform& keyboard, int hertz) {
    int count = 0;
    for (const Sound& sound : keyboard.sounds())
        if (sound.kind == Sound::tone && sound.hertz == hertz) ++count;
    return count;
}

}  // namespace abacora::testing
