#include "bank/amend.h"

#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "bank/bank_sections.h"
#include "console/line_input.h"
#include "console/number_conversions.h"
#include "shell/key_wait.h"

namespace abacora {

namespace {

// The key that ends the scan and goes back to the option menu.
constexpr Key leave_key{'/'};

// Codes of the keys the scan answers to: an extended key counts by its scan
// code, so the capitals H, P, K and M move the scan as the cursor keys do.
namespace key_code {
constexpr int erase = '*';
constexpr int correct = '.';
constexpr int leave = leave_key.character();
}  // namespace key_code

struct Move {
    int key_code;
    float step;
};
constexpr std::array<Move, 4> moves{{
    {code_of(ScanCode::up), -1},
    {code_of(ScanCode::down), 1},
    {code_of(ScanCode::left), -10},
    {code_of(ScanCode::right), 10},
}};

constexpr int question_column = 20;
constexpr int refusal_column = 25;
constexpr int reference_column = 30;
constexpr int amount_column = 45;

constexpr std::string_view number_question = "Enter the number of the Entry to be checked";
constexpr std::string_view scan_help =
    "Use any cursor key to scan, or press . to alter, * to erase, or / to abort.";
constexpr std::string_view scan_heading = "ENTRY     CHEQUE/CREDIT      AMOUNT";
constexpr std::string_view reference_question = "Enter Cheque No. or C for Credit  ";
constexpr std::string_view amount_question = "Enter Cheque or Credit amount  ";

int code_of(Key key) {
    return key.is_extended() ? code_of(key.scan_code()) : static_cast<unsigned char>(key.character());
}

float step_for(int code) {
    for (const Move& move : moves)
        if (move.key_code == code) return move.step;
    return 0;
}

// The position is a number as typed, fraction and all; the entry it shows is
// its nearest whole number. The range test is made on the number itself, so
// an answer too large for a whole number is refused like any other.
float ask_entry_number(Program& program, int entry_count) {
    Section section(program, sections::amend_number_question);
    Screen& screen = program.screen();
    for (;;) {
        screen.tab(question_column);
        const float position = read_number_item(program.console, number_question);
        if (position >= 1 && position <= static_cast<float>(entry_count)) return position;
        program.console.beep();
        screen.tab(refusal_column);
        screen.text("***** NO SUCH RECORD *****", End::line);
    }
}

void show_entry(Program& program, const Ledger& ledger, float position) {
    Screen& screen = program.screen();
    const int n = whole_number(position);
    screen.text(scan_help, End::line);
    screen.tab(question_column);
    screen.text(scan_heading, End::line);
    screen.tab(question_column);
    screen.text("No.");
    screen.number(position);
    screen.tab(reference_column);
    screen.text(ledger.references[n]);
    screen.tab(amount_column);
    screen.masked(money_mask, ledger.amounts[n], End::line);
}

// Every later entry moves down by one over the entry shown. The slot just
// above the new entry count keeps a copy of the last entry, unseen. On an
// empty ledger there is nothing to erase: the count must not go below 0.
void erase_entry(Program& program, Ledger& ledger, float& position) {
    if (ledger.entry_count == 0) {
        program.console.beep();
        return;
    }
    for (int j = whole_number(position); j <= ledger.entry_count - 1; ++j) {
        ledger.references[j] = ledger.references[j + 1];
        ledger.amounts[j] = ledger.amounts[j + 1];
    }
    --ledger.entry_count;
    const auto count = static_cast<float>(ledger.entry_count);
    if (position > count) position = count;
}

void refuse_selection(Program& program) {
    Screen& screen = program.screen();
    program.console.beep();
    screen.line_end();
    screen.tab(question_column);
    screen.text("**** IMPOSSIBLE SELECTION ****", End::line);
}

// One key at the entry shown. A move that would leave the ledger is refused
// and the position stays; an erase is followed by the same range test, made
// on the position as it stood before the erase, so erasing the last entry
// is refused once and lands on the new last one. On an empty ledger every
// key but "/" is refused, as the range 1 to 0 holds nothing.
void take_key(Program& program, Ledger& ledger, float& position, int code) {
    Section section(program, sections::amend_scan_keys);
    if (code == key_code::leave) return;
    float candidate = position + step_for(code);
    if (code == key_code::erase) erase_entry(program, ledger, position);
    if (candidate < 1 || candidate > static_cast<float>(ledger.entry_count)) {
        refuse_selection(program);
        candidate = position;
    }
    position = candidate;
}

// Scans until "." or "/" (or an extended key with the same code); returns
// the key that ended the scan.
Key scan_ledger(Program& program, Ledger& ledger, float& position) {
    Section section(program, sections::amend_scan);
    for (;;) {
        show_entry(program, ledger, position);
        const Key key = key_wait(program);
        const int code = code_of(key);
        take_key(program, ledger, position, code);
        if (code == key_code::correct || code == key_code::leave) return key;
    }
}

std::string_view reference_refusal(ReferenceFault fault) {
    return fault == ReferenceFault::double_quote ? "#### NO QUOTES (\") ALLOWED ####"
                                                 : "#### TOO LONG OR SHORT ####";
}

void correct_entry(Program& program, Ledger& ledger, int n) {
    Section section(program, sections::amend_correction);
    Screen& screen = program.screen();
    screen.line_end();
    screen.tab(question_column);
    screen.text("**** Enter correction. ****", End::line);
    for (;;) {
        screen.tab(question_column);
        screen.text(reference_question);
        std::string reference = read_whole_line(program.console, "");
        const ReferenceFault fault = reference_fault(reference);
        if (fault == ReferenceFault::none) {
            ledger.references[n] = std::move(reference);
            break;
        }
        program.console.beep();
        screen.text(reference_refusal(fault), End::line);
    }
    screen.tab(question_column);
    screen.text(amount_question);
    ledger.amounts[n] = read_number_item(program.console, "");
}

}  // namespace

void amend_and_erase(Program& program, BankState& bank) {
    Section section(program, sections::amend);
    Ledger& ledger = bank.ledger;
    float position = ask_entry_number(program, ledger.entry_count);
    // Only "/" itself leaves: an extended key with its code ends the scan
    // but leads to the correction.
    while (scan_ledger(program, ledger, position) != leave_key)
        correct_entry(program, ledger, whole_number(position));
}

}  // namespace abacora
