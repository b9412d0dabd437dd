// The renderer over any pair of screens, on each kind of terminal, checked
// in a terminal emulator. The input: a byte that picks the terminal type,
// four bytes for the cursors of A and B, a byte that counts A's runs, then
// runs of five bytes each (the start's row and column, the length, the
// character code, the attribute): A's runs on a blank screen, and the rest
// on A for B.
//
// Property: after the bytes for A the emulator shows A, and after the bytes
// from A to B it shows B, cell for cell, colours and cursor included.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include "tests/terminal/vterm_render_check.h"

namespace {

using namespace abacora;
using abacora::testing::Position;
using abacora::testing::RenderCheck;

struct Terminal {
    const char* term;
    bool colours_wanted;
};

// 256, 16 and 8 colours, monochrome with reverse and bold, NO_COLOR, screen
// without the background colour erase, the Linux console.
constexpr Terminal terminals[] = {
    {"xterm-256color", true}, {"xterm-16color", true}, {"xterm", true}, {"vt220", true},
    {"xterm-256color", false}, {"screen", true}, {"linux", true},
};
constexpr std::size_t run_bytes = 5;
constexpr std::size_t header_bytes = 6;

const std::vector<std::optional<RenderCheck>>& checks() {
    static const std::vector<std::optional<RenderCheck>> all = [] {
        std::vector<std::optional<RenderCheck>> made;
        for (const Terminal& terminal : terminals) made.push_back(RenderCheck::of(terminal.term, terminal.colours_wanted));
        return made;
    }();
    return all;
}

Position position_of(std::uint8_t row, std::uint8_t column) {
    return Position{1 + row % screen_rows, 1 + column % (screen_columns + 1)};
}

void add_run(ScreenCells& cells, const std::uint8_t* run) {
    const std::size_t start = (run[0] % screen_rows) * screen_columns + run[1] % screen_columns;
    for (std::size_t at = start; at < cells.size() && at < start + run[2]; ++at) cells[at] = Cell{run[3], run[4]};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < header_bytes) return 0;
    const std::optional<RenderCheck>& check = checks()[data[0] % std::size(terminals)];
    if (!check) return 0;
    const Position at_a = position_of(data[1], data[2]);
    const Position at_b = position_of(data[3], data[4]);
    const std::size_t runs_of_a = data[5];
    ScreenCells a;
    a.fill(Cell{' ', 0x0A});
    std::size_t run = 0;
    std::size_t at = header_bytes;
    for (; at + run_bytes <= size && run < runs_of_a; at += run_bytes, ++run) add_run(a, data + at);
    ScreenCells b = a;
    for (; at + run_bytes <= size; at += run_bytes) add_run(b, data + at);
    if (const std::string found = check->differences_after(a, at_a, b, at_b); !found.empty()) {
        std::fprintf(stderr, "%s\n", found.c_str());
        std::abort();
    }
    return 0;
}
