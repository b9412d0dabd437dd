#include "bank/option_menu.h"

#include <array>
#include <string_view>

#include "bank/abort_menu.h"
#include "bank/amend.h"
#include "bank/ledger_files.h"
#include "bank/ledger_listing.h"
#include "bank/new_entries.h"
#include "console/line_input.h"
#include "console/number_conversions.h"
#include "shell/error_trap.h"
#include "shell/key_wait.h"
#include "shell/restart.h"

namespace abacora {

namespace {

constexpr int first_option = 1;
constexpr int last_option = 7;
// The hidden option that stops the program; it is not among the menu lines.
constexpr float stop_option = 99;
constexpr float printout_option = 5;
constexpr int stop_line_label = 1500;

constexpr std::array<std::string_view, last_option> option_lines = {
    "1 = New entries",         "2 = Load Data from Disc", "3 = Save Data to Disc",
    "4 = Preview All Entries", "5 = Printout entries",    "6 = Amend/Erase Data",
    "7 = Abort or Restart",
};

constexpr int option_lines_row = 11;
constexpr int option_lines_column = 27;
constexpr int question_row = 18;
constexpr int question_column = 25;
constexpr double menu_tone_hertz = 1000;
constexpr double menu_tone_ticks = 1;

void draw_option_menu(Screen& screen, const BankState& bank) {
    screen.set_colours(colour::blue, colour::bright_white);
    screen.place_cursor(3, 25);
    screen.text(" BANK STATEMENT RECONCILIATION.", End::line);
    screen.set_colours(colour::light_green, colour::black);

    screen.place_cursor(5, 15);
    screen.text("Current File: ");
    screen.text(bank.current_file_name);
    screen.blanks(15);
    screen.text("Entries: ");
    screen.number(static_cast<float>(bank.ledger.entry_count), End::line);

    screen.place_cursor(7, 20);
    screen.text("The maximum number of entries is 500.", End::line);
    screen.place_cursor(9, 20);
    screen.text("ENTER THE NUMBER OF THE OPTION REQUIRED:-", End::line);
    for (int k = 0; k < last_option; ++k) {
        screen.place_cursor(option_lines_row + k, option_lines_column);
        screen.text(option_lines[k], End::line);
    }
}

// Options 3 to 6 work on the entries, so an empty ledger refuses them.
// The test is made on the answer as typed: on an empty ledger 2.4 is
// refused, though its whole number would run the load.
bool needs_entries(float answer) { return answer > 2 && answer < 7; }

void refuse_on_empty_ledger(Program& program) {
    program.console.beep();
    program.screen().place_cursor(5, 30);
    program.screen().text("***** NO DATA *****", End::line);
    key_pause(program);
}

// The option that an answer chooses: its nearest whole number when that is
// 1 to 7, else none (0). The answer is compared first, and only an answer
// near 1 to 7 is taken to a whole number, so that a huge one chooses nothing
// instead of overflowing: no slip at the menu may end the program and lose
// the ledger.
int chosen_option(float answer) {
    if (!(answer >= first_option - 1 && answer <= last_option + 1)) return 0;
    const int option = whole_number(answer);
    return option >= first_option && option <= last_option ? option : 0;
}

// Only the answer 5 itself prints the listing: an answer that is 5 only
// as its nearest whole number, such as 5.4, chooses the listing but shows
// it on the screen alone, as the preview does.
ListingDestination listing_destination(float answer) {
    return answer == printout_option ? ListingDestination::screen_and_printer
                                     : ListingDestination::screen;
}

void run_option(Program& program, BankState& bank, float answer) {
    switch (chosen_option(answer)) {
        case 1: new_entries(program, bank); break;
        case 2: load_ledger(program, bank); break;
        case 3:
            // A device fault abandons the save; the menu comes back as after it.
            continue_after_printer_fault(program, [&] { save_ledger(program, bank); });
            break;
        case 4:
        case 5: list_ledger(program, bank, listing_destination(answer)); break;
        case 6: amend_and_erase(program, bank); break;
        case 7: abort_or_restart(program, bank); break;
        default: break;
    }
}

}  // namespace

void run_option_menu(Program& program, BankState& bank) {
    Screen& screen = program.screen();
    screen.clear();
    bank.typed_file_name.clear();
    bank.balance = 0;
    draw_option_menu(screen, bank);
    program.console.tone(menu_tone_hertz, menu_tone_ticks);
    screen.place_cursor(question_row, question_column);
    float answer = read_number_item(program.console, "");

    screen.clear();
    if (answer == stop_option) {
        close_all_files(program);
        screen.clear();
        program.console.stop_program(stop_line_label);
    }
    if (bank.ledger.entry_count == 0 && needs_entries(answer)) {
        refuse_on_empty_ledger(program);
        answer = 0;
    }
    run_option(program, bank, answer);
}

}  // namespace abacora
