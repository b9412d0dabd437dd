/*
 * Copies the adder's sheet to the printer from the screen's own cells; the Sheet passed in only
 * settles how many rows are read.
 */
#include "column_adder/screen_printout.h"
#include "column_adder/sheet_sections.h"

#include <cstdint>
#include <string_view>

namespace abacora {

namespace {

constexpr std::uint8_t carriage_return = 13;
constexpr std::uint8_t form_feed = 12;

}  // namespace

void print_screen(Program& program, const Sheet& sheet) {
    Section section(program, sections::sheet_printout);
    Printer& printer = program.console.printer();
    const Screen& screen = program.screen();
    printer.send(carriage_return);
    printer.line_end();
    // An untouched mark of 0 still prints row 1; a mark of 20 prints rows 1 to 21.
    const int last_printed_row = sheet.deepest_row_mark + 1;
    for (int row = 1; row <= last_printed_row; ++row)
        for (int column = 1; column <= screen_columns; ++column) {
            const char code = static_cast<char>(screen.character_at(row, column));
            // The length is given because no terminating zero follows code.
            printer.text(std::string_view(&code, 1));
        }
    printer.send(form_feed);
    printer.line_end();
}

}  // namespace abacora
