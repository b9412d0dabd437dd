#include "recall_adder/column_printout.h"
#include "recall_adder/adder_sections.h"

#include <cstdint>
#include <string_view>

namespace abacora {

namespace {

constexpr int columns_per_row = 5;
constexpr int heading_column = 20;
constexpr int final_total_column = 28;
constexpr std::string_view cell_mask = "###,###,###.##";
constexpr std::uint8_t carriage_return = 13;
constexpr std::uint8_t backspace = 8;
constexpr std::uint8_t escape = 27;
constexpr std::uint8_t form_feed = 12;

// A mark after a field, taken back by two backspaces so the printer's
// column count stays at the fields' own width.
void print_mark(Printer& printer, std::string_view mark) {
    printer.text(mark);
    printer.send(backspace);
    printer.send(backspace);
}

void print_cell(Printer& printer, const Tape& tape, int slot) {
    printer.masked(cell_mask, tape.value(slot));
    if (slot == starting_total_slot)
        print_mark(printer, "=T");
    else if (tape.is_subtotal(slot))
        print_mark(printer, "ST");
}

}  // namespace

void column_printout(Program& program, const AdderState& state) {
    Section section(program, sections::adder_printout);
    program.screen().clear();
    Printer& printer = program.console.printer();
    // The cells cover the slots up to the last one rounded up to a whole row
    // of five; the "T" slot and empty slots come last, printed as 0.00.
    const int last_slot = state.next_slot - 1;
    const int rows_per_column = (last_slot + columns_per_row - 1) / columns_per_row;

    printer.send(carriage_return);
    printer.line_end();
    printer.tab(heading_column);
    printer.text("LISTING IN VERTICAL COLUMS.", End::line);
    for (int row = 1; row <= rows_per_column; ++row) {
        for (int column = 0; column < columns_per_row; ++column)
            print_cell(printer, state.tape, row + column * rows_per_column);
        printer.line_end();
    }
    printer.line_end();
    printer.tab(final_total_column);
    printer.text("Final Total=");
    printer.number(state.running_total, End::line);
    printer.send(escape);
    printer.send(form_feed);
    printer.line_end();
}

}  // namespace abacora
