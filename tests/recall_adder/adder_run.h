#pragma once
// Key scripts for the recall adder and the screen rows they should leave.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "recall_adder/recall_adder.h"
#include "tests/support/tool_run.h"

namespace abacora::testing {

// The recall adder, started as "1" at the title screen starts it.
struct AdderRun : ToolRun {
    AdderRun() : ToolRun(run_recall_adder) {}
};

inline const std::string dashes_row(80, '-');
inline const std::string menu_prompt =
    "ENTER:- 1 = Check Entries  2 = Printout  3 = Restart  4 = Change Type of Adder.";

// Each line followed by Enter.
inline void type_lines(HeadlessRun& run, const std::vector<std::string>& lines) {
    for (const std::string& line : lines) run.keyboard.type_line(line);
}

// Runs the script until the keys run out, as a user would stop typing.
inline void run_until_keys_run_out(AdderRun& run) {
    const ToolEnd exit = run.run();
    EXPECT_EQ(exit.how, Ending::input_lost) << "the program ended before the keys ran out";
}

inline void expect_rows(const HeadlessRun& run, int first, const std::vector<std::string>& rows) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int r = first + static_cast<int>(i);
        EXPECT_EQ(run.row(r), rows[i]) << "row " << r;
    }
}

inline int tones_of(const HeadlessRun& run, int hertz) {
    int count = 0;
    for (const Sound& sound : run.keyboard.sounds())
        if (sound.kind == Sound::tone && sound.hertz == hertz) ++count;
    return count;
}

}  // namespace abacora::testing
