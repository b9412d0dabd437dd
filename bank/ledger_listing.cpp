#include "bank/ledger_listing.h"

#include <cstdint>
#include <string_view>

#include "bank/bank_sections.h"
#include "shell/error_trap.h"
#include "shell/key_wait.h"

namespace abacora {

namespace {

// The heading row stays put on row 1 while the entries scroll below it.
constexpr int entries_top_row = 2;
constexpr int entries_per_page = 22;

constexpr int printer_notice_column = 20;
constexpr int heading_column = 5;
constexpr int number_column = 5;
constexpr int screen_reference_column = 18;
constexpr int printed_reference_column = 12;
constexpr int amount_column = 30;
constexpr int balance_column = 45;

constexpr std::string_view printer_notice = "****** CHECK THE PRINTER IS READY ******";
constexpr std::string_view heading = "ENTRY  CHEQUE/CREDIT         AMOUNT         BALANCE";
constexpr std::uint8_t carriage_return = 13;

// One entry with the balance after it. The screen and the paper differ
// only in where the reference stands.
void entry_line(PrintTarget& target, int reference_column, int n, const Ledger& ledger,
                float balance) {
    target.tab(number_column);
    target.number(static_cast<float>(n));
    target.text(" = ");
    target.tab(reference_column);
    target.text(ledger.references[n]);
    target.tab(amount_column);
    target.masked(money_mask, ledger.amounts[n]);
    target.tab(balance_column);
    target.masked(money_mask, balance, End::line);
}

void list_entries(Program& program, BankState& bank, ListingDestination destination) {
    Screen& screen = program.screen();
    Printer& printer = program.console.printer();
    const bool printing = destination == ListingDestination::screen_and_printer;
    const Ledger& ledger = bank.ledger;

    if (printing) {
        program.console.beep();
        screen.tab(printer_notice_column);
        screen.text(printer_notice, End::line);
    }
    screen.tab(heading_column);
    screen.text(heading, End::line);
    screen.set_viewport(entries_top_row, screen_rows);
    if (printing) {
        printer.tab(heading_column);
        printer.text(heading, End::line);
    }

    const int count = ledger.entry_count;
    for (int n = 1; n <= count; ++n) {
        bank.balance = balance_after(bank.balance, ledger.references[n], ledger.amounts[n]);
        entry_line(screen, screen_reference_column, n, ledger, bank.balance);
        if (printing) entry_line(printer, printed_reference_column, n, ledger, bank.balance);
        if (n % entries_per_page == 0) key_pause(program);
    }
    if (printing) {
        printer.send(carriage_return);
        printer.line_end();
    }
    key_pause(program);
}

}  // namespace

void list_ledger(Program& program, BankState& bank, ListingDestination destination) {
    Section section(program, sections::ledger_listing);
    // A printer fault abandons the listing where it stood; either way the
    // viewport must be the whole screen again before the option menu, whose
    // new entries ask their question on row 1.
    continue_after_printer_fault(program, [&] { list_entries(program, bank, destination); });
    program.screen().reset_viewport();
}

}  // namespace abacora
