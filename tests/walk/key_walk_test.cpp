// Seeded random key walks through the whole program on the headless
// console. A walker plays the user: each time the program waits for a key
// and none is left, it looks at the screen, tells what is being asked (the
// title screen, a tool's prompt, a key pause, a menu) and types keys that
// mostly mean something there, mixed with keys that mean nothing (cursor
// and function keys, Esc, Ctrl keys other than Ctrl+C, stray characters).
// At the title screen it picks a tool, so every tool is walked. The printer
// fails now and then and is switched on again at the fault message, so the
// recovery paths are walked too. Runs of the program follow each other on
// the same disk until the seed's keys are typed.
//
// Properties:
//  - no crash and no sanitizer report;
//  - the program ends only through its own ways out: "4" at the title
//    screen and the error trap's last case (Ending::normal), option 99
//    (Ending::stop), or the keys running out (Ending::input_lost, only when
//    the walker has typed all of them); never the break or a fatal notice;
//  - the bank tool's option menu never shows an entry count below 0 or above
//    500, nor one that is not a whole number;
//  - every data file on the disk after the walk loads again in a fresh run:
//    the option menu then names it and shows one entry less than its lines.
//
// The walker never types a double quote into the bank tool: a reference
// that holds one is written as it is, and reading such a file back is meant
// to go astray, so it would not tell a fault from the file format's rule.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "testing/memory_file_system.h"
#include "console/platform.h"
#include "console/printer.h"
#include "testing/memory_printer_port.h"
#include "program/startup.h"
#include "tests/support/program_run.h"

namespace abacora::testing {
namespace {

constexpr int walk_seeds = 8;
constexpr std::size_t keys_per_seed = 50000;
constexpr double most_entries = 500;
// The room the ledger has: entry 0 and entries 1 to 500.
constexpr int ledger_lines = 501;

using Keys = std::vector<Key>;

// ---- Dice ----

class Dice {
public:
    explicit Dice(unsigned seed) : rng_(seed) {}
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }
    bool chance(double p) { return std::bernoulli_distribution(p)(rng_); }
    template <typename T>
    const T& pick(const std::vector<T>& items) {
        return items[static_cast<std::size_t>(below(static_cast<int>(items.size())))];
    }

private:
    std::mt19937 rng_;
};

// A weighted choice among ways of answering.
struct Way {
    int weight;
    std::function<Keys()> keys;
};

Keys choose(Dice& dice, const std::vector<Way>& ways) {
    int total = 0;
    for (const Way& way : ways) total += way.weight;
    int roll = dice.below(total);
    for (const Way& way : ways) {
        if (roll < way.weight) return way.keys();
        roll -= way.weight;
    }
    return {};
}

Keys typed(std::string_view text) {
    Keys keys;
    for (char c : text) keys.push_back(Key{c});
    return keys;
}

Keys line(std::string_view text) {
    Keys keys = typed(text);
    keys.push_back(keys::enter);
    return keys;
}

Keys one(Key key) { return Keys{key}; }
Keys one(char character) { return one(Key{character}); }

Keys then(Keys first, const Keys& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// ---- Keys ----

const std::vector<Key> moving_keys = {
    keys::up,     keys::down,       keys::left,       keys::right,    keys::home,
    keys::end,    keys::page_up,    keys::page_down,  keys::insert,   keys::del,
    keys::f1,     Key{ScanCode{60}}, Key{ScanCode{64}}, Key{ScanCode{68}},
    Key{ScanCode{133}}, keys::ctrl_left, keys::ctrl_right, keys::ctrl_end, keys::ctrl_home,
};

// A key that means nothing in particular: a cursor or function key, an
// extended key of any scan code, Esc, Backspace, Tab, a Ctrl key other than
// Ctrl+C, or a printable character.
Key noise_key(Dice& dice, bool quotes) {
    switch (dice.below(7)) {
    case 0:
    case 1:
        return dice.pick(moving_keys);
    case 2:
        return Key{static_cast<ScanCode>(dice.below(256))};
    case 3:
        return dice.pick(std::vector<Key>{keys::escape, keys::backspace, keys::tab, keys::enter});
    case 4: {
        int code = dice.between(1, 26);
        if (code == key_character::ctrl_c) ++code;
        return Key{static_cast<char>(code)};
    }
    default: {
        char c = static_cast<char>(dice.between(32, 126));
        if (c == '"' && !quotes) c = '\'';
        return Key{c};
    }
    }
}

Keys noise(Dice& dice, bool quotes) {
    Keys keys;
    const int count = dice.between(1, 4);
    for (int i = 0; i < count; ++i) keys.push_back(noise_key(dice, quotes));
    return keys;
}

// A line typed with a slip or two corrected on the way: a stray key then
// Backspace, or cursor moves that change nothing typed.
Keys edited_line(Dice& dice, std::string_view text) {
    Keys keys;
    for (char c : text) {
        if (dice.chance(0.03)) {
            keys.push_back(Key{static_cast<char>(dice.between('a', 'z'))});
            keys.push_back(keys::backspace);
        }
        keys.push_back(Key{c});
    }
    if (dice.chance(0.05)) {
        keys.push_back(keys::home);
        keys.push_back(keys::end);
    }
    keys.push_back(keys::enter);
    return keys;
}

// ---- Answers ----

std::string whole(Dice& dice, int low, int high) { return std::to_string(dice.between(low, high)); }

// A figure as a user types it, now and then an odd one: a fraction, a sign,
// an exponent, blanks inside, text after it, a hexadecimal one.
std::string figure(Dice& dice) {
    switch (dice.below(14)) {
    case 0:
    case 1:
    case 2:
    case 3:
        return whole(dice, 1, 999);
    case 4:
    case 5:
        return whole(dice, 1, 99999);
    case 6:
    case 7:
        return whole(dice, 0, 9999) + "." + whole(dice, 0, 99);
    case 8:
        return "-" + whole(dice, 1, 5000);
    case 9:
        return whole(dice, 1, 9) + "E" + whole(dice, 0, 6);
    case 10:
        return whole(dice, 1, 9) + " " + whole(dice, 0, 99);
    case 11:
        return whole(dice, 1, 99) + dice.pick(std::vector<std::string>{"abc", "S", "s", "#", "!"});
    case 12:
        return dice.pick(std::vector<std::string>{"&H1F", "&17", ".5", "+3", "1,000", "9999999.99", "9999999"});
    default:
        return dice.pick(std::vector<std::string>{"100000000", "1E8", "-100000000", "1E20", "12345678"});
    }
}

// A figure that the number reading cannot convert: a type mark that the
// value does not fit, or a value beyond the range of a double.
std::string unconvertible_figure(Dice& dice) {
    return dice.pick(std::vector<std::string>{"1.5%", "1D400", "70000%", "1E39"});
}

Keys figure_line(Dice& dice) {
    if (dice.chance(0.01)) return line(unconvertible_figure(dice));
    return edited_line(dice, figure(dice));
}

// What the program is asking, as the screen shows it.
enum class Question {
    title,
    key_pause,
    printer_fault,
    save_question,
    recall_entry,
    recall_menu,
    recall_check,
    sheet_instructions,
    sheet_cell,
    sheet_menu,
    bank_options,
    bank_reference,
    bank_amount,
    bank_file_name,
    bank_entry_number,
    bank_scan,
    bank_correction_reference,
    bank_correction_amount,
    bank_abort_menu,
    unknown,
};

const char* const question_names[] = {
    "title", "key pause", "printer fault", "save question", "recall entry", "recall menu", "recall check",
    "sheet instructions", "sheet cell", "sheet menu", "bank options", "bank reference", "bank amount",
    "bank file name", "bank entry number", "bank scan", "bank correction reference",
    "bank correction amount", "bank abort menu", "unknown",
};

bool is_line_question(Question question) {
    switch (question) {
    case Question::title:
    case Question::key_pause:
    case Question::printer_fault:
    case Question::save_question:
    case Question::sheet_instructions:
    case Question::sheet_menu:
    case Question::bank_scan:
    case Question::unknown:
        return false;
    default:
        return true;
    }
}

enum class Tool { recall_adder, column_adder, bank };

bool holds(const Screen& screen, int row, std::string_view text) {
    return row >= 1 && row <= screen_rows && screen.row_text(row).find(text) != std::string::npos;
}

bool starts(const Screen& screen, int row, std::string_view text) {
    return row >= 1 && row <= screen_rows && screen.row_text(row).starts_with(text);
}

// True when the cursor stands just after a prompt mark "? " that starts
// at `column`, with nothing typed yet.
bool fresh_prompt_at(const Screen& screen, int column) {
    return screen.column() == column + 2 && screen.row_text(screen.row()).substr(column - 1, 2) == "? ";
}

// The column adder's prompts stand 4 columns left of the column anchors 6,
// 19, 32, 45, 58 and 71.
bool at_sheet_prompt(const Screen& screen) {
    for (int column = 2; column <= 67; column += 13)
        if (fresh_prompt_at(screen, column)) return true;
    return false;
}

Question question_on(const Screen& screen) {
    const int r = screen.row();
    if (holds(screen, r - 1, "PRESS A KEY TO CONTINUE.")) {
        if (holds(screen, r - 2, "ACTIVATE THE PRINTER")) return Question::printer_fault;
        if (holds(screen, r - 2, "DO YOU WISH TO SAVE CURRENT DATA")) return Question::save_question;
        return Question::key_pause;
    }
    if (holds(screen, 12, "1 = Recall Adder") && holds(screen, 15, "4 = Abort to DOS.") && r == 16)
        return Question::title;
    if (holds(screen, 9, "ENTER THE NUMBER OF THE OPTION REQUIRED")) return Question::bank_options;
    if (holds(screen, 11, "3 = Abort to Menu.") && holds(screen, 5, "ENTER:-")) return Question::bank_abort_menu;
    if (holds(screen, r - 1, "ENTER THE FILENAME, OMIT THE .DAT")) return Question::bank_file_name;
    if (holds(screen, r, "Enter the number of the Entry to be checked")) return Question::bank_entry_number;
    if (holds(screen, r - 3, "Use any cursor key to scan")) return Question::bank_scan;
    if (holds(screen, r, "Enter Cheque No. or C for Credit  ")) return Question::bank_correction_reference;
    if (holds(screen, r, "Enter Cheque or Credit amount  ")) return Question::bank_correction_amount;
    if (holds(screen, 2, "Entry  Cheque/Credit   Amount")) {
        if (starts(screen, 1, "Enter Cheque No.")) return Question::bank_reference;
        if (starts(screen, 1, "Enter Cheque or Credit amount")) return Question::bank_amount;
    }
    if (starts(screen, r, "ENTER:- 1 = Check Entries")) return Question::recall_menu;
    if (fresh_prompt_at(screen, 20)) return Question::recall_entry;
    if (fresh_prompt_at(screen, 1)) return Question::recall_check;
    if (holds(screen, 10, "7 COLUMN ADDER") && holds(screen, 13, "NOW PRESS ANY KEY")) return Question::sheet_instructions;
    if (holds(screen, 23, "S-P-R")) return Question::sheet_menu;
    if (at_sheet_prompt(screen)) return Question::sheet_cell;
    return Question::unknown;
}

bool is_bank_question(Question question) {
    return question >= Question::bank_options && question <= Question::bank_abort_menu;
}

// Texts that show that a walk reached a corner of the program.
const std::vector<std::string> landmarks = {
    "TOO BIG! PRESS A KEY", "+++ CHECKING PROCEDURE +++", "Final Total", "LIMIT OF 1000 ENTRIED REACHED!",
    "7 COLUMN ADDER", "TOO BIG!", "S-P-R", "ACTIVATE THE PRINTER", "Redo from start", "Overflow",
    "BANK STATEMENT RECONCILIATION.", "***** NO DATA *****", "YOU HAVE REACHED THE MAXIMUM OF 500 ENTRIES",
    "** ENTRY OVER 12 OR TOO SHORT **", "DATA FILES ON DISC", "*** NO PREVIOUS DATA FILES ***",
    "*** NAME TOO LONG OR SHORT", "NOW SAVED TO DISC.", "NO SUCH FILE ABOVE!!", "DO YOU WISH TO SAVE",
    "CHECK THE PRINTER IS READY", "***** NO SUCH RECORD *****", "**** IMPOSSIBLE SELECTION ****",
    "**** Enter correction. ****", "#### TOO LONG OR SHORT ####", "*** ERROR ",
};

constexpr std::string_view entries_label = "Entries: ";

// The entry count on row 5 of the option menu, when that row is drawn.
std::optional<double> shown_entry_count(const Screen& screen) {
    const std::string row = screen.row_text(5);
    const std::size_t at = row.find(entries_label);
    if (row.find("Current File: ") == std::string::npos || at == std::string::npos) return std::nullopt;
    return std::strtod(row.c_str() + at + entries_label.size(), nullptr);
}

// Names the walk saves under and loads; FULL and NEARLY are on the disk
// from the start of most walks.
const std::vector<std::string> file_names = {"LEDGER", "A", "june", "Bank1", "FULL", "NEARLY", "x y"};

// A disk and printer that the walker can reach; the program sees them
// through the console.
struct Devices {
    MemoryPrinterPort paper;
    MemoryFileSystem disk;
};

// A ledger file of `entries` entries besides entry 0, as the save writes it.
std::string ledger_file(int entries) {
    std::string text = "\"\",0\r\n";
    for (int k = 1; k <= entries; ++k)
        text += "\"" + (k % 5 == 0 ? std::string("C") : std::to_string(100 + k)) + "\"," +
                std::to_string(k % 97 + 1) + "\r\n";
    return text;
}

// The user the walk plays: answers what the screen asks.
class Walker {
public:
    Walker(unsigned seed, Devices& devices) : dice_(seed), devices_(devices) {}

    Keys answer(const Screen& screen) {
        // After "Redo from start" the prompt stands alone: the same line is
        // asked again. A wait that the screen does not tell (a line left
        // half typed, a warning that takes any key) gets the last line's
        // kind of answer, which ends with Enter.
        Question question = question_on(screen);
        const bool asked_again = holds(screen, screen.row() - 1, "Redo from start");
        if ((question == Question::unknown || asked_again) && is_line_question(last_question_))
            question = last_question_;
        last_question_ = question;
        if (is_bank_question(question)) tool_ = Tool::bank;
        if (question == Question::recall_menu || question == Question::sheet_menu ||
            holds(screen, screen.row() - 2, "YOU HAVE REACHED THE MAXIMUM"))
            patient_ = false;
        ++questions_[question_names[static_cast<int>(question)]];
        // Now and then keys that mean nothing here, before the answer.
        Keys keys = dice_.chance(0.05) ? noise(dice_, quotes_allowed()) : Keys{};
        return then(std::move(keys), answer_to(question));
    }

    // Before each run of the program: the printer works, fails after a
    // while with a device fault, or fails in a way that ends the program.
    void prepare_run() {
        devices_.paper.clear_bytes();
        devices_.paper.stop_failing();
        const int roll = dice_.below(100);
        if (roll < 55) {
            devices_.paper.fail_after(static_cast<std::size_t>(dice_.below(3000)), err::device_fault);
        } else if (roll < 60) {
            devices_.paper.fail_after(static_cast<std::size_t>(dice_.below(3000)),
                                      dice_.chance(0.5) ? err::device_timeout : err::out_of_paper);
        }
        if (dice_.chance(0.03)) devices_.disk.fail_next_write_with(err::disk_full);
    }

    // The option menu's entry count, each time the menu is drawn, and the
    // landmarks reached.
    void look_at(const Screen& screen) {
        for (const std::string& landmark : landmarks)
            if (!seen_.contains(landmark))
                for (int r = 1; r <= screen_rows; ++r)
                    if (holds(screen, r, landmark)) seen_.insert(landmark);
        const std::optional<double> count = shown_entry_count(screen);
        if (!count || !holds(screen, 9, "ENTER THE NUMBER OF THE OPTION")) return;
        ++option_menus_;
        entries_ = *count;
        highest_entries_ = std::max(highest_entries_, *count);
        if (*count < 0 || *count > most_entries || *count != std::floor(*count))
            bad_counts_.push_back(screen.row_text(5));
    }

    const std::vector<std::string>& bad_counts() const { return bad_counts_; }
    int option_menus() const { return option_menus_; }
    double highest_entries() const { return highest_entries_; }
    const std::map<std::string, int>& tools_entered() const { return tools_entered_; }
    int printer_faults() const { return printer_faults_; }
    const std::map<std::string, int>& questions() const { return questions_; }
    std::vector<std::string> landmarks_not_seen() const {
        std::vector<std::string> missing;
        for (const std::string& landmark : landmarks)
            if (!seen_.contains(landmark)) missing.push_back(landmark);
        return missing;
    }

private:
    bool quotes_allowed() const { return tool_ != Tool::bank; }
    Keys noise_keys() { return noise(dice_, quotes_allowed()); }
    Keys any_key() {
        if (dice_.chance(0.3)) return one(noise_key(dice_, quotes_allowed()));
        const char c = static_cast<char>(dice_.between(33, 126));
        return one(c == '"' ? '#' : c);
    }

    // A patient walker takes no way out of a tool's entry until it meets a
    // limit: the full tape, the full sheet, the full ledger.
    int rare(int weight) const { return patient_ ? 0 : weight; }

    Keys answer_to(Question question) {
        switch (question) {
        case Question::title:
            return pick_tool();
        case Question::key_pause:
            return any_key();
        case Question::printer_fault:
            return switch_printer_on_or_not();
        case Question::save_question:
            return one(dice_.pick(std::vector<char>{'Y', 'y', 'N', 'n', ' '}));
        case Question::recall_entry:
            return recall_entry();
        case Question::recall_menu:
            return choose(dice_, {{25, [&] { return line("1"); }},
                                  {25, [&] { return line("2"); }},
                                  {30, [&] { return line("3"); }},
                                  {10, [&] { return line(dice_.pick(std::vector<std::string>{"4", "0", "2.5", "", "-1"})); }},
                                  {10, [&] { return then(noise_keys(), line("x")); }}});
        case Question::recall_check:
            return choose(dice_, {{60, [&] { return line(""); }},
                                  {20, [&] { return figure_line(dice_); }},
                                  {8, [&] { return line(dice_.pick(std::vector<std::string>{"Z", "z"})); }},
                                  {12, [&] { return then(noise_keys(), one(keys::enter)); }}});
        case Question::sheet_instructions:
            return any_key();
        case Question::sheet_cell:
            return sheet_cell();
        case Question::sheet_menu:
            return choose(dice_, {{40, [&] { return one(dice_.pick(std::vector<char>{'P', 'p'})); }},
                                  {20, [&] { return one(dice_.pick(std::vector<char>{'R', 'r'})); }},
                                  {15, [&] { return one(dice_.pick(std::vector<char>{'S', 's'})); }},
                                  {25, [&] { return noise_keys(); }}});
        case Question::bank_options:
            return bank_option();
        case Question::bank_reference:
        case Question::bank_correction_reference:
            return reference(question == Question::bank_reference);
        case Question::bank_amount:
        case Question::bank_correction_amount:
            return choose(dice_, {{88, [&] { return figure_line(dice_); }},
                                  {rare(6), [&] { return line(dice_.pick(std::vector<std::string>{"0", ""})); }},
                                  {6, [&] { return line(dice_.pick(std::vector<std::string>{"12abc", "1,5", "x"})); }}});
        case Question::bank_file_name:
            return file_name();
        case Question::bank_entry_number:
            return entry_number();
        case Question::bank_scan:
            return scan_key();
        case Question::bank_abort_menu:
            return choose(dice_, {{30, [&] { return line("1"); }},
                                  {30, [&] { return line("2"); }},
                                  {30, [&] { return line("3"); }},
                                  {10, [&] { return line(dice_.pick(std::vector<std::string>{"0", "2.5", "4", "abc"})); }}});
        case Question::unknown:
            break;
        }
        return then(noise_keys(), one(keys::enter));
    }

    Keys pick_tool() {
        patient_ = dice_.chance(0.1);
        const int roll = dice_.below(100);
        if (roll < 2) return one('4');
        Key key;
        if (roll < 33) {
            key = Key{'1'};
        } else if (roll < 63) {
            key = Key{'2'};
        } else if (roll < 96) {
            key = Key{'3'};
        } else {
            key = noise_key(dice_, true);
            if (key == Key{'2'} || key == Key{'3'} || key == Key{'4'}) key = Key{'x'};
        }
        tool_ = key == Key{'2'} ? Tool::column_adder : key == Key{'3'} ? Tool::bank : Tool::recall_adder;
        ++tools_entered_[key == Key{'2'} ? "column adder" : key == Key{'3'} ? "bank" : "recall adder"];
        return one(key);
    }

    // At the fault message the user switches the printer on, or does not,
    // or it will fail again later.
    Keys switch_printer_on_or_not() {
        ++printer_faults_;
        const int roll = dice_.below(3);
        if (roll == 0) devices_.paper.stop_failing();
        if (roll == 1) {
            devices_.paper.stop_failing();
            devices_.paper.fail_after(static_cast<std::size_t>(dice_.below(2000)), err::device_fault);
        }
        return any_key();
    }

    Keys recall_entry() {
        return choose(dice_, {{70, [&] { return figure_line(dice_); }},
                              {8, [&] { return line(dice_.pick(std::vector<std::string>{"S", "s"})); }},
                              {rare(5), [&] { return line(dice_.pick(std::vector<std::string>{"T", "t"})); }},
                              {rare(3), [&] { return line(dice_.pick(std::vector<std::string>{"R", "r"})); }},
                              {5, [&] { return line(dice_.pick(std::vector<std::string>{"0", "", "ABC", "5S"})); }},
                              {2, [&] { return line("\"12\""); }},
                              {7, [&] { return then(noise_keys(), one(keys::enter)); }}});
    }

    Keys sheet_cell() {
        return choose(dice_, {{75, [&] { return figure_line(dice_); }},
                              {rare(7), [&] { return line(dice_.pick(std::vector<std::string>{"T", "t"})); }},
                              {5, [&] { return line(dice_.pick(std::vector<std::string>{"S", "s"})); }},
                              {rare(3), [&] { return line(dice_.pick(std::vector<std::string>{"P", "p"})); }},
                              {rare(1), [&] { return line(dice_.pick(std::vector<std::string>{"Z", "z"})); }},
                              {4, [&] { return line(dice_.pick(std::vector<std::string>{"0", "", "abc", "a,b"})); }},
                              {5, [&] { return then(noise_keys(), one(keys::enter)); }}});
    }

    Keys bank_option() {
        return choose(dice_, {{35, [&] { return line("1"); }},
                              {12, [&] { return line("2"); }},
                              {12, [&] { return line("3"); }},
                              {8, [&] { return line("4"); }},
                              {8, [&] { return line("5"); }},
                              {10, [&] { return line("6"); }},
                              {rare(8), [&] { return line("7"); }},
                              {rare(1), [&] { return line("99"); }},
                              {6, [&] { return line(dice_.pick(std::vector<std::string>{"0", "8", "2.5", "-1", "abc", "6.5", "99.2"})); }}});
    }

    Keys reference(bool new_entry) {
        return choose(dice_, {{55, [&] { return edited_line(dice_, whole(dice_, 1, 99999)); }},
                              {20, [&] { return line(dice_.pick(std::vector<std::string>{"C", "c"})); }},
                              {new_entry ? rare(4) : 4, [&] { return line("/"); }},
                              {3, [&] { return line(dice_.pick(std::vector<std::string>{"", "ABCDEFGHIJKLM", "  spaced, ref  "})); }},
                              {8, [&] { return line(dice_.pick(std::vector<std::string>{"CR", " C", "C ", "rent", "x,y"})); }},
                              {10, [&] { return then(noise_keys(), one(keys::enter)); }}});
    }

    Keys file_name() {
        return choose(dice_, {{80, [&] { return line(dice_.pick(file_names)); }},
                              {8, [&] { return line("/"); }},
                              {4, [&] { return line(dice_.pick(std::vector<std::string>{"ABCDEFGH", "", "a,b"})); }},
                              {8, [&] { return then(noise_keys(), one(keys::enter)); }}});
    }

    Keys entry_number() {
        const int entries = static_cast<int>(entries_);
        return choose(dice_, {{80, [&] { return line(std::to_string(dice_.between(1, std::max(entries, 1)))); }},
                              {10, [&] { return line(dice_.pick(std::vector<std::string>{"0", "-1", "501", "1.5"})); }},
                              {10, [&] { return then(noise_keys(), one(keys::enter)); }}});
    }

    Keys scan_key() {
        return choose(dice_, {{60, [&] { return one(dice_.pick(std::vector<Key>{keys::up, keys::down, keys::left, keys::right})); }},
                              {5, [&] { return one(dice_.pick(std::vector<char>{'H', 'P', 'K', 'M'})); }},
                              {10, [&] { return one('.'); }},
                              {8, [&] { return one('*'); }},
                              {10, [&] { return one('/'); }},
                              {7, [&] { return noise_keys(); }}});
    }

    Dice dice_;
    Devices& devices_;
    Tool tool_ = Tool::recall_adder;
    Question last_question_ = Question::unknown;
    bool patient_ = false;
    double entries_ = 0;
    double highest_entries_ = 0;
    int option_menus_ = 0;
    std::vector<std::string> bad_counts_;
    std::map<std::string, int> tools_entered_;
    std::map<std::string, int> questions_;
    std::set<std::string> seen_;
    int printer_faults_ = 0;
};

// The keyboard, clock and sounds of a walk: keys come from the walker
// whenever the program waits and none is left, until the seed's keys are
// typed; the clock is virtual.
class WalkPlatform final : public Platform {
public:
    explicit WalkPlatform(Walker& walker) : walker_(walker) {}

    std::optional<Key> take_key() override {
        if (keys_.empty()) return std::nullopt;
        const Key key = keys_.front();
        keys_.pop_front();
        return key;
    }

    bool wait_for_key(std::optional<double> until) override {
        if (!keys_.empty()) return true;
        if (until) {
            sleep_until(*until);
            return true;
        }
        if (typed_ >= keys_per_seed || shown_ == nullptr) return false;
        for (const Key key : walker_.answer(*shown_)) {
            run_keys_.push_back(key);
            keys_.push_back(key);
        }
        typed_ += keys_.size();
        return true;
    }

    void sleep_until(double until) override { now_ = std::max(now_, until); }
    double now() override { return now_; }
    TimeOfDay time_of_day() override { return TimeOfDay{12, 0, static_cast<int>(now_) % 60, 0}; }
    void bell() override {}
    void sound(int, double) override {}

    void show(const Screen& screen) override {
        shown_ = &screen;
        walker_.look_at(screen);
    }

    // A new run of the program: nothing left typed from the last one.
    void start_run() {
        keys_.clear();
        run_keys_.clear();
        shown_ = nullptr;
    }
    bool all_typed() const { return typed_ >= keys_per_seed; }
    std::size_t typed() const { return typed_; }
    const Keys& run_keys() const { return run_keys_; }

private:
    Walker& walker_;
    std::deque<Key> keys_;
    Keys run_keys_;
    std::size_t typed_ = 0;
    const Screen* shown_ = nullptr;
    double now_ = 0;
};

// Keys as a reader can follow them: printable characters as they are, the
// others by name or code.
std::string readable(const Keys& keys, std::size_t last) {
    std::string text;
    const std::size_t from = keys.size() > last ? keys.size() - last : 0;
    for (std::size_t i = from; i < keys.size(); ++i) {
        const Key key = keys[i];
        const auto code = static_cast<unsigned char>(key.character());
        if (key.is_extended()) {
            text += "<0:" + std::to_string(code_of(key.scan_code())) + ">";
        } else if (key == keys::enter) {
            text += "<Enter>\n";
        } else if (code < 32 || code == 127) {
            text += "<" + std::to_string(code) + ">";
        } else {
            text += key.character();
        }
    }
    return text;
}

std::string screen_text(const Screen& screen) {
    std::string text;
    for (int r = 1; r <= screen_rows; ++r) text += "|" + screen.row_text(r) + "\n";
    return text;
}

// The error line the trap leaves when it ends the program, if any.
std::string error_line(const Screen& screen) {
    for (int r = screen_rows; r >= 1; --r)
        if (holds(screen, r, "*** ERROR ")) {
            std::string text = screen.row_text(r);
            text.erase(text.find_last_not_of(' ') + 1);
            return text.substr(text.find("*** ERROR "));
        }
    return {};
}

const char* ending_name(Ending how) {
    switch (how) {
    case Ending::normal:
        return "normal";
    case Ending::stop:
        return "stop";
    case Ending::break_key:
        return "break";
    case Ending::fatal:
        return "fatal";
    case Ending::input_lost:
        return "input lost";
    case Ending::signalled:
        return "signalled";
    }
    return "?";
}

std::size_t line_count(const std::string& bytes) {
    std::size_t lines = 0;
    for (std::size_t at = bytes.find("\r\n"); at != std::string::npos; at = bytes.find("\r\n", at + 2)) ++lines;
    return lines;
}

// Loads a data file in a fresh run of the program, as a user would: the
// bank tool, option 2 and the name.
void expect_file_loads(const std::string& name, const std::string& bytes) {
    SCOPED_TRACE("data file " + name);
    ASSERT_TRUE(name.size() > 4 && name.ends_with(".DAT"));
    const std::string base = name.substr(0, name.size() - 4);
    ProgramRun run;
    run.disk.put_file(name, bytes);
    run.keyboard.type("3");
    run.keyboard.type_line("2");
    run.keyboard.type_line(base.find(',') == std::string::npos ? base : "\"" + base + "\"");
    const ProgramExit exit = run.run();
    EXPECT_STREQ(ending_name(exit.how), ending_name(Ending::input_lost)) << screen_text(run.screen());
    EXPECT_NE(run.row(5).find("Current File: " + name), std::string::npos) << screen_text(run.screen());
    const std::optional<double> count = shown_entry_count(run.screen());
    ASSERT_TRUE(count) << screen_text(run.screen());
    EXPECT_EQ(*count, static_cast<double>(line_count(bytes)) - 1) << screen_text(run.screen());
    EXPECT_GE(*count, 0);
    EXPECT_LE(*count, most_entries);
}

class KeyWalk : public ::testing::TestWithParam<int> {};

TEST_P(KeyWalk, EndsOnlyThroughItsOwnWaysAndKeepsTheLedgerAndFilesSound) {
    const auto seed = static_cast<unsigned>(GetParam());
    Devices devices;
    // Some walks start with no data file at all, the others with a full
    // ledger and a nearly full one.
    if (seed % 4 != 0) {
        devices.disk.put_file("FULL.DAT", ledger_file(ledger_lines - 1));
        devices.disk.put_file("NEARLY.DAT", ledger_file(ledger_lines - 3));
    }
    Walker walker(seed, devices);
    WalkPlatform platform(walker);

    std::map<std::string, int> endings;
    int runs = 0;
    while (!platform.all_typed()) {
        ++runs;
        walker.prepare_run();
        platform.start_run();
        Console console(platform, devices.paper, devices.disk);
        ProgramExit exit{Ending::fatal};
        try {
            exit = run_program(console);
        } catch (...) {
            FAIL() << "something other than the program's end left it in run " << runs << "; its last keys:\n"
                   << readable(platform.run_keys(), 400);
        }
        const std::string context = "run " + std::to_string(runs) + " of seed " + std::to_string(seed) +
                                    "; the screen:\n" + screen_text(console.screen()) + "its last keys:\n" +
                                    readable(platform.run_keys(), 400);
        ASSERT_TRUE(exit.how == Ending::normal || exit.how == Ending::stop || exit.how == Ending::input_lost)
            << "ended by " << ending_name(exit.how) << " in " << context;
        if (exit.how == Ending::input_lost) {
            ASSERT_TRUE(platform.all_typed()) << context;
        }
        EXPECT_EQ(exit.status, 0) << context;
        const std::string error = error_line(console.screen());
        ++endings[exit.how == Ending::stop         ? std::string("stop")
                  : exit.how == Ending::input_lost ? std::string("keys typed")
                  : error.empty()                  ? std::string("4 at the title screen")
                                                   : error];
        ASSERT_TRUE(walker.bad_counts().empty()) << "the option menu showed: " << walker.bad_counts().front()
                                                 << "\nin " << context;
    }

    std::ostringstream summary;
    summary << "seed " << seed << ": " << platform.typed() << " keys, " << runs << " runs; entered";
    for (const auto& [tool, count] : walker.tools_entered()) summary << " " << tool << " " << count;
    summary << "; printer faults " << walker.printer_faults() << "; most entries "
            << walker.highest_entries() << "; endings:";
    for (const auto& [ending, count] : endings) summary << " [" << ending << "] " << count;
    summary << "; not seen:";
    for (const std::string& landmark : walker.landmarks_not_seen()) summary << " [" << landmark << "]";
    summary << "; questions:";
    for (const auto& [question, count] : walker.questions()) summary << " " << question << " " << count << ",";
    std::cout << summary.str() << "\n";

    int files_loaded = 0;
    for (const FileSystem::Entry& entry : devices.disk.entries()) {
        if (entry.is_directory) continue;
        expect_file_loads(entry.name, *devices.disk.file(entry.name));
        ++files_loaded;
    }
    // A walk that never drew the option menu or left no data file would
    // pass the checks above without having made them.
    EXPECT_GT(walker.option_menus(), 0);
    EXPECT_GT(files_loaded, 0);
}

INSTANTIATE_TEST_SUITE_P(Seeds, KeyWalk, ::testing::Range(1, walk_seeds + 1), ::testing::PrintToStringParamName());

}  // namespace
}  // namespace abacora::testing
