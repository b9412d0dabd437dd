#include "column_adder/column_adder.h"

#include "column_adder/sheet_entry.h"
#include "column_adder/sheet_menu.h"
#include "column_adder/sheet_sections.h"
#include "shell/key_wait.h"
#include "shell/restart.h"

namespace abacora {

namespace {

constexpr int title_row = 10;
constexpr int title_column = 30;

// The title, then the keys. The tab to column 0 counts as column 1 and so
// starts a new row; the last text is longer than a row and wraps onto the
// next.
void show_instructions(Screen& screen) {
    screen.clear();
    screen.place_cursor(title_row, title_column);
    screen.text("7 COLUMN ADDER");
    screen.tab(0);
    screen.text("Enter T for Total, S for SubTotal, Z to abort, or P for a Total plus Printout.",
                End::line);
    screen.text(
        "After the seventh column is complete. press P for the Printout, R to restart or        "
        "S to change the type of Adder. - NOW PRESS ANY KEY TO START.",
        End::line);
}

// One sheet from its instruction screen to the sheet menu's "R".
void run_sheet(Program& program) {
    Section section(program, sections::sheet_start);
    state_reset(program);
    Sheet sheet;
    show_instructions(program.screen());
    key_wait(program);
    program.screen().clear();
    if (fill_sheet(program, sheet) == SheetEnd::complete) finish_sheet(program, sheet);
    sheet_menu(program, sheet);
}

}  // namespace

void run_column_adder(Program& program) {
    for (;;) run_sheet(program);
}

}  // namespace abacora
