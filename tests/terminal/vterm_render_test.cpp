// The renderer against a real terminal emulator: for random pairs of
// screens A and B on each kind of terminal, the bytes for A, then the bytes
// from A to B, leave the emulator showing B cell for cell, its colours and
// cursor included; also with the screen at the top of a taller terminal.
// Without the background colour erase the emulator erases in the
// terminal's own colours, as such a terminal does.

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <ostream>
#include <random>
#include <string>

#include "tests/terminal/compiled_terminfo.h"
#include "tests/terminal/vterm_render_check.h"

namespace abacora::testing {
namespace {

constexpr int pairs_of_screens = 150;

struct Terminal {
    const char* name;
    const char* term;
    bool colours_wanted;
    int rows = screen_rows;
};

void PrintTo(const Terminal& terminal, std::ostream* out) { *out << terminal.name; }

const Terminal terminals[] = {
    {"ManyColours", "xterm-256color", true},
    {"ManyColoursOnATallerTerminal", "xterm-256color", true, screen_rows + 5},
    {"SixteenColours", "xterm-16color", true},
    {"SixteenColoursWithoutBce", sixteen_colour_type, true},
    {"EightColoursAndBold", "xterm", true},
    {"ReverseAndBold", "vt220", true},
    {"NoColor", "xterm-256color", false},
    {"ScreenWithoutBce", "screen", true},
    {"Linux", "linux", true},
};

// 0 to n - 1.
int below(std::mt19937& random, std::size_t n) { return static_cast<int>(random() % n); }

// A few attributes make runs of one look, as the program's screens have;
// any other comes now and then.
std::uint8_t random_attribute(std::mt19937& random) {
    static constexpr std::uint8_t common[] = {0x0A, 0x0A, 0x0A, 0x0F, 0x5F, 0x0B, 0x70, 0x8C, 0x07, 0x1E};
    if (below(random, 8) == 0) return static_cast<std::uint8_t>(below(random, 256));
    return common[below(random, std::size(common))];
}

// Blanks mostly, letters, and now and then any code of the code page.
std::uint8_t random_code(std::mt19937& random) {
    const int pick = below(random, 10);
    if (pick < 5) return ' ';
    if (pick < 9) return static_cast<std::uint8_t>('A' + below(random, 58));
    return static_cast<std::uint8_t>(below(random, 256));
}

// Runs of cells of one attribute, at random places.
void scribble(ScreenCells& cells, std::mt19937& random, int runs) {
    for (int run = 0; run < runs; ++run) {
        const std::size_t start = static_cast<std::size_t>(below(random, cells.size()));
        const std::size_t length = static_cast<std::size_t>(1 + below(random, 120));
        const std::uint8_t attribute = random_attribute(random);
        for (std::size_t at = start; at < std::min(cells.size(), start + length); ++at)
            cells[at] = Cell{random_code(random), attribute};
    }
}

ScreenCells random_screen(std::mt19937& random) {
    ScreenCells cells;
    cells.fill(Cell{' ', random_attribute(random)});
    scribble(cells, random, 1 + below(random, 40));
    return cells;
}

// B: A with a few changes, A scrolled up a few rows with new rows below, or
// another screen altogether.
ScreenCells next_screen(const ScreenCells& a, std::mt19937& random) {
    ScreenCells b = a;
    switch (below(random, 3)) {
    case 0:
        scribble(b, random, 1 + below(random, 5));
        break;
    case 1: {
        const std::size_t rows = static_cast<std::size_t>(1 + below(random, 3));
        std::copy(a.begin() + rows * screen_columns, a.end(), b.begin());
        std::fill(b.end() - rows * screen_columns, b.end(), Cell{' ', random_attribute(random)});
        scribble(b, random, below(random, 3));
        break;
    }
    default:
        b = random_screen(random);
    }
    return b;
}

class VtermRenderTest : public ::testing::TestWithParam<Terminal> {};

TEST_P(VtermRenderTest, TheBytesFromAToBShowBCellForCell) {
    const CompiledTerminfo sixteen_colours(sixteen_colour_source);
    ASSERT_TRUE(sixteen_colours.compiled()) << "tic could not compile the terminal with 16 colours";
    const std::string terminfo = sixteen_colours.setting();
    setenv("TERMINFO", terminfo.substr(terminfo.find('=') + 1).c_str(), 1);
    const std::optional<RenderCheck> check = RenderCheck::of(GetParam().term, GetParam().colours_wanted, GetParam().rows);
    unsetenv("TERMINFO");
    ASSERT_TRUE(check) << "terminfo does not know " << GetParam().term;

    std::mt19937 random(20270104);
    for (int pair = 0; pair < pairs_of_screens; ++pair) {
        const ScreenCells a = random_screen(random);
        const ScreenCells b = next_screen(a, random);
        const Position at_a{1 + below(random, screen_rows), 1 + below(random, screen_columns + 1)};
        const Position at_b{1 + below(random, screen_rows), 1 + below(random, screen_columns + 1)};
        const std::string found = check->differences_after(a, at_a, b, at_b);
        ASSERT_EQ(found, "") << "pair " << pair;
    }
}

INSTANTIATE_TEST_SUITE_P(Terminals, VtermRenderTest, ::testing::ValuesIn(terminals),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace abacora::testing
