// What the renderer's choices save: a scrolled block of rows goes as a scroll
// of a region, a row's end that becomes blank as one erase, a cursor that
// goes to the start of the next row as a carriage return and a line feed, and
// nothing at all for a screen that has not changed. That the bytes show the
// right screen is the emulator's test; here only their cost counts.

#include <gtest/gtest.h>

#include <string>

#include "terminal/renderer.h"

namespace abacora {
namespace {

constexpr std::uint8_t usual = 0x0A;

ScreenCells blank_screen() {
    ScreenCells cells;
    cells.fill(Cell{' ', usual});
    return cells;
}

void write(ScreenCells& cells, int row, int column, const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i)
        cells[(row - 1) * screen_columns + (column - 1) + i] = Cell{static_cast<std::uint8_t>(text[i]), usual};
}

// A screen of a heading, a tape of figures on rows 3 to 23 and a footer.
ScreenCells tape_from(int first_figure) {
    ScreenCells cells = blank_screen();
    write(cells, 1, 20, "A HEADING THAT STAYS");
    for (int row = 3; row <= 23; ++row) write(cells, row, 30, "figure " + std::to_string(first_figure + row));
    write(cells, 25, 1, "A FOOTER THAT STAYS");
    return cells;
}

class RendererCostTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::optional<TerminalCapabilities> found = capabilities_of("xterm-256color");
        ASSERT_TRUE(found) << "terminfo has no xterm-256color";
        capabilities = *found;
    }

    // The bytes from `a` to `b`, once the terminal shows `a`.
    std::string cost(const ScreenCells& a, const ScreenCells& b, int row_b = 1, int column_b = 1) {
        const Renderer renderer(capabilities, true);
        TerminalView view;
        renderer.render(view, a, 1, 1);
        return renderer.render(view, b, row_b, column_b);
    }

    TerminalCapabilities capabilities;
};

TEST_F(RendererCostTest, ATapeScrolledUpOneRowGoesAsAScrollOfItsRegion) {
    const std::string bytes = cost(tape_from(0), tape_from(1));
    EXPECT_NE(bytes.find(expanded(capabilities.scroll_region, 2, 22)), std::string::npos) << bytes;
    // The region set and given back, a line feed, the new row: far fewer
    // than the 21 rows drawn again.
    EXPECT_LE(bytes.size(), 50u) << bytes;
}

TEST_F(RendererCostTest, ARowWhoseEndBecomesBlankIsErasedThere) {
    ScreenCells a = blank_screen();
    write(a, 10, 1, "KEPT-AND-THEN-A-LONG-TEXT-THAT-GOES-AWAY");
    ScreenCells b = blank_screen();
    write(b, 10, 1, "KEPT");
    const std::string bytes = cost(a, b, 10, 5);
    EXPECT_EQ(bytes, expanded(capabilities.cursor_address, 9, 4) + capabilities.clear_to_line_end);
}

TEST_F(RendererCostTest, TheStartOfTheNextRowIsACarriageReturnAndALineFeed) {
    const ScreenCells screen = tape_from(0);
    const Renderer renderer(capabilities, true);
    TerminalView view;
    renderer.render(view, screen, 5, 40);
    EXPECT_EQ(renderer.render(view, screen, 5, 40), "");
    EXPECT_EQ(renderer.render(view, screen, 6, 1), capabilities.carriage_return + capabilities.cursor_down);
}

}  // namespace
}  // namespace abacora
