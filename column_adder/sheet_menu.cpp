#include "column_adder/sheet_menu.h"

#include <optional>

#include "column_adder/screen_printout.h"
#include "column_adder/sheet_sections.h"
#include "column_adder/sheet_totals.h"
#include "shell/error_trap.h"
#include "shell/restart.h"

namespace abacora {

namespace {

// The final total stands in a figure field of its own, one column left of
// the sixth sheet column's.
constexpr int final_total_anchor = 70;
constexpr int prompt_row = 23;
constexpr int prompt_column = 72;

void show_menu_prompt(Program& program) {
    Section section(program, sections::sheet_menu_prompt);
    program.screen().place_cursor(prompt_row, prompt_column);
    program.screen().text("S-P-R", End::line);
}

enum class MenuChoice { new_sheet, printed };

// Polls the keys until one asks for a new sheet or a printout is complete.
// A printout abandoned by a printer fault comes back here, to the keys,
// without the prompt.
MenuChoice take_menu_keys(Program& program, const Sheet& sheet) {
    Section section(program, sections::sheet_menu_keys);
    for (;;) {
        const std::optional<Key> menu_key = program.console.poll_key();
        if (!menu_key) {
            program.console.idle();
        } else if (keys::is_letter(*menu_key, 'S')) {
            restart();
        } else if (keys::is_letter(*menu_key, 'P')) {
            if (continue_after_printer_fault(program, [&] { print_screen(program, sheet); }))
                return MenuChoice::printed;
        } else if (keys::is_letter(*menu_key, 'R')) {
            return MenuChoice::new_sheet;
        }
    }
}

}  // namespace

void finish_sheet(Program& program, Sheet& sheet) {
    Section section(program, sections::sheet_end);
    if (sheet.running_total > 0) {
        sheet.column_anchor = final_total_anchor;
        sheet.current_row = total_row;
        take_total(program, sheet);
    }
}

void sheet_menu(Program& program, const Sheet& sheet) {
    do {
        show_menu_prompt(program);
    } while (take_menu_keys(program, sheet) == MenuChoice::printed);
}

}  // namespace abacora
