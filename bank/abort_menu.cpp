#include "bank/abort_menu.h"

#include "bank/bank_sections.h"
#include "bank/ledger_files.h"
#include "console/line_input.h"
#include "shell/error_trap.h"
#include "shell/restart.h"

namespace abacora {

namespace {

constexpr int choice_column = 35;

constexpr float save_choice = 1;
constexpr float erase_choice = 2;
constexpr float abort_choice = 3;

void draw_abort_menu(Screen& screen) {
    screen.place_cursor(5, 10);
    screen.text("ENTER:-", End::line);
    screen.place_cursor(7, 20);
    screen.text("1 = Save current entries", End::line);
    screen.place_cursor(9, 20);
    screen.text("2 = Erase current entries and restart", End::line);
    screen.place_cursor(11, 20);
    screen.text("3 = Abort to Menu.", End::line);
}

// The choice is compared as typed, never rounded: 2.5 is a valid choice
// that does nothing.
bool is_valid_choice(float choice) { return choice > 0 && choice < abort_choice + 1; }

}  // namespace

void abort_or_restart(Program& program, BankState& bank) {
    Section section(program, sections::abort_menu);
    Screen& screen = program.screen();
    float choice = 0;
    do {
        draw_abort_menu(screen);
        screen.tab(choice_column);
        choice = read_number_item(program.console, "");
        if (choice == save_choice && bank.ledger.entry_count > 0) {
            screen.clear();
            continue_after_printer_fault(program, [&] { save_ledger(program, bank); });
        }
        // Erasing only forgets the entries: the slots and the current file
        // name stay as they were.
        if (choice == erase_choice) bank.ledger.entry_count = 0;
        screen.clear();
    } while (!is_valid_choice(choice));
    if (choice == abort_choice) restart();
}

}  // namespace abacora
