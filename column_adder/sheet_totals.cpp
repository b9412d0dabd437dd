/*
 * Shows the sheet's running total in the figure field with a one-letter mark and sounds a one-tick
 * tone; a total then clears the sum and jumps to the last row, while a subtotal leaves both alone.
 */
#include "column_adder/sheet_totals.h"
#include "column_adder/sheet_sections.h"

#include <string_view>

namespace abacora {

namespace {

constexpr double total_hertz = 1500;
constexpr double subtotal_hertz = 800;
constexpr double mark_ticks = 1;

// The running total in the figure field, its mark right after it.
void show_running_total(Program& program, const Sheet& sheet, std::string_view mark) {
    Screen& screen = program.screen();
    screen.place_cursor(sheet.current_row, sheet.figure_column());
    screen.masked(figure_mask, sheet.running_total);
    screen.text(mark, End::line);
}

}  // namespace

void take_total(Program& program, Sheet& sheet) {
    Section section(program, sections::sheet_total);
    show_running_total(program, sheet, "T");
    // Cleared only after it is shown; the zero also makes take_cell put a heading on the next
    // sheet column.
    sheet.running_total = 0;
    sheet.current_row = total_row;
    program.console.tone(total_hertz, mark_ticks);
}

void take_subtotal(Program& program, Sheet& sheet) {
    Section section(program, sections::sheet_subtotal);
    show_running_total(program, sheet, "S");
    program.console.tone(subtotal_hertz, mark_ticks);
}

}  // namespace abacora
