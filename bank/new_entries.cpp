#include "bank/new_entries.h"

#include <string>
#include <string_view>

#include "bank/bank_sections.h"
#include "console/line_input.h"
#include "shell/key_wait.h"
#include "shell/restart.h"

namespace abacora {

namespace {

// Typing stops short of entry 500, although the menu names 500 as the
// maximum: a loaded ledger may hold 500 entries, typing makes at most 499.
constexpr int entry_limit = 500;

// The reference typed as "/" ends the pass; it stays in the slot above the
// entries in use as the pass's end marker.
const std::string end_marker = "/";

constexpr int first_ledger_row = 4;
constexpr int number_column = 15;
constexpr int reference_column = 32;
constexpr int amount_column = 42;
constexpr int message_column = 40;
constexpr int balance_column = 50;
constexpr int blanked_columns = 70;
constexpr int limit_message_column = 20;
constexpr std::string_view reference_prompt = "           ";  // 11 blanks

// Both questions are 66 characters long, so each covers the other on row 1.
constexpr std::string_view reference_question =
    "Enter Cheque No. or C for Credit or enter / to return to menu.    ";
constexpr std::string_view amount_question =
    "Enter Cheque or Credit amount or enter 0 abort and return to menu.";

constexpr double limit_tone_hertz = 1000;
constexpr double limit_tone_ticks = 10;

void ask(Screen& screen, std::string_view question) {
    screen.place_cursor(1, 1);
    screen.text(question, End::line);
}

void show_balance(Screen& screen, float balance, End end) {
    screen.masked(money_mask, balance, end);
}

// Rows 2 and 3: the heading, and the last entry made with the balance
// through it.
void draw_heading(Screen& screen, const BankState& bank) {
    const Ledger& ledger = bank.ledger;
    screen.place_cursor(2, 18);
    screen.text("Entry  Cheque/Credit   Amount       BALANCE", End::line);
    screen.tab(number_column);
    screen.text("No.");
    screen.number(static_cast<float>(ledger.entry_count));
    screen.tab(reference_column);
    screen.text(ledger.references[ledger.entry_count]);
    screen.tab(balance_column);
    show_balance(screen, bank.balance, End::line);
}

void show_entry_limit(Program& program) {
    Section section(program, sections::entry_limit);
    Screen& screen = program.screen();
    program.console.tone(limit_tone_hertz, limit_tone_ticks);
    screen.set_colours(colour::light_red);
    screen.tab(limit_message_column);
    screen.text("YOU HAVE REACHED THE MAXIMUM OF 500 ENTRIES !!!!", End::line);
    screen.set_colours(colour::light_green);
    key_pause(program);
}

std::string_view fault_message(ReferenceFault fault) {
    return fault == ReferenceFault::double_quote ? "** NO QUOTES (\") ALLOWED **"
                                                 : "** ENTRY OVER 12 OR TOO SHORT **";
}

// Shows why the reference cannot be kept until a key is pressed, then
// blanks the row for the same entry to be asked again.
void refuse_reference(Program& program, int ledger_row, ReferenceFault fault) {
    Screen& screen = program.screen();
    program.console.beep();
    screen.place_cursor(ledger_row, message_column);
    screen.text(fault_message(fault), End::line);
    {
        Section section(program, sections::bank_key_wait);
        key_wait(program);
    }
    screen.place_cursor(ledger_row, 1);
    screen.blanks(blanked_columns);
}

// Asks for the reference of entry `entry` until it is the end marker or one
// that can be kept.
std::string read_reference(Program& program, int ledger_row, int entry) {
    Screen& screen = program.screen();
    for (;;) {
        ask(screen, reference_question);
        screen.place_cursor(ledger_row, number_column);
        screen.text("No.");
        screen.number(static_cast<float>(entry));
        std::string reference = read_whole_line(program.console, reference_prompt);
        if (reference == end_marker) return reference;
        const ReferenceFault fault = reference_fault(reference);
        if (fault == ReferenceFault::none) return reference;
        refuse_reference(program, ledger_row, fault);
    }
}

// One entry on the ledger row: its reference, then its amount and the new
// balance. An amount of 0 turns the entry into the end marker.
void take_entry(Program& program, BankState& bank, int ledger_row) {
    Section section(program, sections::reference_question);
    Screen& screen = program.screen();
    Ledger& ledger = bank.ledger;
    const int entry = ledger.entry_count;
    ledger.references[entry] = read_reference(program, ledger_row, entry);
    if (ledger.references[entry] == end_marker) return;

    ask(screen, amount_question);
    screen.place_cursor(ledger_row, amount_column);
    ledger.amounts[entry] = read_number_item(program.console, "", PromptMark::omitted);
    bank.balance = balance_after(bank.balance, ledger.references[entry], ledger.amounts[entry]);
    screen.place_cursor(ledger_row, balance_column);
    show_balance(screen, bank.balance, End::line);
    if (ledger.amounts[entry] == 0) ledger.references[entry] = end_marker;
}

}  // namespace

void new_entries(Program& program, BankState& bank) {
    Section section(program, sections::new_entries);
    Screen& screen = program.screen();
    Ledger& ledger = bank.ledger;
    bank.balance = balance_through(ledger, ledger.entry_count);
    draw_heading(screen, bank);

    int ledger_row = first_ledger_row;
    while (ledger.references[ledger.entry_count] != end_marker) {
        ++ledger.entry_count;
        if (ledger.entry_count >= entry_limit) {
            show_entry_limit(program);
            --ledger.entry_count;
            return;
        }
        take_entry(program, bank, ledger_row);
        Section next_row(program, sections::next_ledger_row);
        ledger_row = screen.cursor_row();
    }

    // The slot that holds the end marker drops out of the ledger.
    Section end_of_pass(program, sections::next_ledger_row);
    --ledger.entry_count;
    if (ledger.entry_count < 0) restart();
}

}  // namespace abacora
