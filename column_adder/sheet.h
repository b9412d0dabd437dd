#pragma once
// The column adder's sheet: six entry columns of figures on the screen, each
// cell a typed figure shown through the figure mask and added to the running
// total.

#include <string_view>

namespace abacora {

// Every figure, subtotal and total is shown through this mask, whose width
// (12) is the figure field of a sheet column.
inline constexpr std::string_view figure_mask = "#,###,###.##";

// The first sheet column's anchor and the step to the next one: 6, 19, 32,
// 45, 58, 71. The sheet is complete once the anchor reaches the last.
inline constexpr int first_anchor = 6;
inline constexpr int anchor_step = 13;
inline constexpr int sheet_complete_anchor = 76;

// The row a total moves to, so that the next row ends its sheet column.
inline constexpr int total_row = 22;

struct Sheet {
    // The screen column from which every position of the current sheet column
    // is derived: the figure field runs from anchor - 5 to anchor + 6.
    int column_anchor = first_anchor;
    // The row of the next cell.
    int current_row = 1;
    // The sum of the figures since the last total; it carries over from a
    // sheet column that ends without one.
    float running_total = 0;
    // The screen printout copies rows 1 to this mark plus 1.
    int deepest_row_mark = 0;

    int figure_column() const { return column_anchor - 5; }
};

}  // namespace abacora
