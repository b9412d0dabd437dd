#include "column_adder/sheet_entry.h"

#include <optional>
#include <string>
#include <string_view>

#include "column_adder/screen_printout.h"
#include "column_adder/sheet_sections.h"
#include "column_adder/sheet_totals.h"
#include "console/line_input.h"
#include "console/number_conversions.h"
#include "console/number_reading.h"
#include "shell/error_trap.h"
#include "shell/restart.h"

namespace abacora {

namespace {

// A sheet column ends once the current row reaches this.
constexpr int column_end_row = 23;
// The sixth sheet column stops after row 21, leaving row 22 to the final
// total: past this anchor and row, the row jumps beyond the column's end.
constexpr int last_column_anchor_above = 70;
constexpr int last_column_last_row = 21;
constexpr int row_past_column = 30;

// The largest figure a cell takes; 9999999.99 itself becomes 10000000 as an
// amount and is refused.
constexpr double largest_figure = 9999999.99;
constexpr double refusal_pause_seconds = 0.3;
constexpr int refusal_blanks = 11;

constexpr int prompt_offset = 4;  // the "? " stands at anchor - 4
constexpr int header_offset = 1;  // "Total=" starts at anchor - 1

bool is_total_command(std::string_view entry) {
    return keys::is_letter(entry, 'S') || keys::is_letter(entry, 'T') || keys::is_letter(entry, 'P');
}

// The value of a typed entry as an amount, or nothing when it is too big for
// the sheet. A conversion that fails must not end the program and lose the
// sheet: a number beyond the range of an amount is too big, and a bad type
// mark ("1.5%") counts as text that is not a number, which is 0.
std::optional<float> entry_value(std::string_view entry) {
    double number = 0;
    const int error = try_numeric_value(entry, number);
    if (error == err::overflow || !fits_single(number)) return std::nullopt;
    if (error != 0) return 0.0f;
    const auto value = static_cast<float>(number);
    if (static_cast<double>(value) > largest_figure) return std::nullopt;
    return value;
}

// "Total=" and the running total (always 0 here) at row 1; the column's
// cells then start at row 2.
void show_header(Program& program, Sheet& sheet) {
    Screen& screen = program.screen();
    screen.place_cursor(1, sheet.column_anchor - header_offset);
    screen.text("Total=");
    screen.number(sheet.running_total, End::line);
    sheet.current_row = 2;
}

// The figure in the figure field. The mark moves only when the figure lies
// at least two rows below it.
void show_figure(Program& program, Sheet& sheet, float value) {
    Section section(program, sections::sheet_figure);
    Screen& screen = program.screen();
    screen.place_cursor(sheet.current_row, sheet.figure_column());
    screen.masked(figure_mask, value, End::line);
    if (sheet.current_row - 1 > sheet.deepest_row_mark) sheet.deepest_row_mark = sheet.current_row;
}

// "TOO BIG!" for a moment, then a zero figure in its place.
void refuse_size(Program& program, const Sheet& sheet) {
    Section section(program, sections::sheet_size_refusal);
    Screen& screen = program.screen();
    screen.place_cursor(sheet.current_row, sheet.figure_column());
    screen.text("TOO BIG!", End::line);
    program.console.beep();
    program.console.pause(refusal_pause_seconds);
    screen.place_cursor(sheet.current_row, sheet.figure_column());
    screen.text(std::string(refusal_blanks, ' '), End::line);
    screen.place_cursor(sheet.current_row, sheet.figure_column());
    screen.masked(figure_mask, 0.0f, End::line);
}

enum class CellEnd { next, printed };

// One cell: the figure or command typed after "? ", shown and added. An
// entry that shows as a zero figure draws a beep.
CellEnd take_cell(Program& program, Sheet& sheet) {
    Section section(program, sections::sheet_cells);
    bool figure_shown = false;
    if (sheet.running_total == 0 && sheet.current_row == 1) show_header(program, sheet);
    program.screen().place_cursor(sheet.current_row, sheet.column_anchor - prompt_offset);
    const std::string entry = read_text_item(program.console, "");
    if (keys::is_letter(entry, 'Z')) restart();
    if (keys::is_letter(entry, 'T')) take_total(program, sheet);
    if (keys::is_letter(entry, 'S')) take_subtotal(program, sheet);
    if (keys::is_letter(entry, 'P')) {
        take_total(program, sheet);
        continue_after_printer_fault(program, [&] { print_screen(program, sheet); });
        return CellEnd::printed;
    }
    std::optional<float> value = entry_value(entry);
    if (!value) {
        refuse_size(program, sheet);
        value = 0.0f;
    }
    if (!is_total_command(entry)) {
        show_figure(program, sheet, *value);
        figure_shown = true;
    }
    // A sum beyond an amount's range is error 6 here, at the cell that
    // makes it, not an infinity carried on to the next total.
    sheet.running_total = to_single(static_cast<double>(sheet.running_total) + *value);
    ++sheet.current_row;
    if (*value == 0 && figure_shown) program.console.beep();
    if (sheet.column_anchor > last_column_anchor_above && sheet.current_row > last_column_last_row)
        sheet.current_row = row_past_column;
    return CellEnd::next;
}

}  // namespace

SheetEnd fill_sheet(Program& program, Sheet& sheet) {
    for (; sheet.column_anchor < sheet_complete_anchor; sheet.column_anchor += anchor_step) {
        sheet.current_row = 1;
        do {
            if (take_cell(program, sheet) == CellEnd::printed) return SheetEnd::printed;
        } while (sheet.current_row < column_end_row);
    }
    return SheetEnd::complete;
}

}  // namespace abacora
