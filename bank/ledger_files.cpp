#include "bank/ledger_files.h"

#include <string_view>
#include <utility>

#include "bank/bank_sections.h"
#include "bank/directory_listing.h"
#include "bank/file_recoveries.h"
#include "bank/ledger_file_format.h"
#include "console/line_input.h"
#include "shell/key_wait.h"

namespace abacora {

namespace {

constexpr std::string_view data_file_pattern = "*.DAT";
constexpr std::string_view data_file_extension = ".DAT";
// The answer to the name question that gives up the load or save.
constexpr std::string_view give_up = "/";
constexpr std::size_t longest_file_name = 7;

constexpr int heading_column = 30;
constexpr int message_column = 20;
constexpr double saved_message_seconds = 1.0;

// A typed name names a file of the current directory, so it holds no
// directory separator and nothing that cannot be typed.
bool is_valid_file_name(std::string_view name) {
    if (name == give_up) return true;
    if (name.empty() || name.size() > longest_file_name) return false;
    for (char c : name) {
        const auto code = static_cast<unsigned char>(c);
        if (c == '/' || code < 32 || code == 127) return false;
    }
    return true;
}

// The first step of the file-name prompt: "DATA FILES ON DISC = " and the
// listing. With the listing flag up, a directory without data files is told
// from a missing file.
void list_data_files(Program& program, BankState& bank) {
    Section section(program, sections::data_file_listing);
    ListingFlagRaised flag(bank.listing_flag);
    Screen& screen = program.screen();
    screen.line_end();
    screen.tab(message_column);
    screen.text("DATA FILES ON DISC = ", End::line);
    continue_after_missing_file(program, bank.listing_flag, [&] {
        list_directory(screen, program.console.file_system(), data_file_pattern);
    });
}

// The rest of the file-name prompt: the name question until the answer has
// 1 to 7 characters or is "/".
void ask_file_name(Program& program, BankState& bank) {
    Section section(program, sections::file_name_prompt);
    Screen& screen = program.screen();
    for (;;) {
        screen.line_end();
        screen.line_end();
        screen.text("ENTER THE FILENAME, OMIT THE .DAT, OR JUST ENTER / TO RETURN TO THE MENU.",
                    End::line);
        bank.typed_file_name = read_text_item(program.console, "");
        if (is_valid_file_name(bank.typed_file_name)) return;
        program.console.beep();
        screen.tab(message_column);
        screen.text("*** NAME TOO LONG OR SHORT !!!!", End::line);
    }
}

// A file with no lines is an empty ledger: there is no entry 0 to take.
void take_entries(Ledger& ledger, EntriesRead& read) {
    if (read.references.empty()) {
        ledger.references[0].clear();
        ledger.amounts[0] = 0;
        ledger.entry_count = 0;
        return;
    }
    for (std::size_t k = 0; k < read.references.size(); ++k) {
        ledger.references[k] = std::move(read.references[k]);
        ledger.amounts[k] = read.amounts[k];
    }
    ledger.entry_count = static_cast<int>(read.references.size()) - 1;
}

// A file of more than 501 lines cannot be held: it is refused before the
// ledger changes.
void refuse_long_file(Program& program) {
    Screen& screen = program.screen();
    program.console.beep();
    screen.line_end();
    screen.tab(message_column);
    screen.text("*** FILE HOLDS MORE THAN 500 ENTRIES - NOT LOADED ***", End::line);
    key_pause(program);
}

void offer_save_before_loading(Program& program, BankState& bank) {
    Section section(program, sections::save_question);
    Screen& screen = program.screen();
    screen.line_end();
    screen.line_end();
    screen.text("DO YOU WISH TO SAVE CURRENT DATA BEFORE LOADING IN NEW DATA (Y/N)?", End::line);
    if (keys::is_letter(key_pause(program), 'Y'))
        continue_after_printer_fault(program, [&] { save_ledger(program, bank); });
}

}  // namespace

void load_ledger(Program& program, BankState& bank) {
    if (bank.ledger.entry_count != 0) offer_save_before_loading(program, bank);
    Section section(program, sections::load);
    Screen& screen = program.screen();
    screen.tab(heading_column);
    screen.text("LOADING IN DATA.", End::line);
    list_data_files(program, bank);
    ask_file_name(program, bank);
    if (bank.typed_file_name == give_up) return;

    const std::string file_name = bank.typed_file_name + std::string(data_file_extension);
    EntriesRead read;
    // A name that has no file restarts the program: the ledger is lost.
    continue_after_missing_file(program, bank.listing_flag,
                                [&] { read_data_file(bank.files, file_name, read); });
    if (!read.fits) {
        refuse_long_file(program);
        return;
    }
    bank.current_file_name = file_name;
    take_entries(bank.ledger, read);
}

void save_ledger(Program& program, BankState& bank) {
    Section section(program, sections::save);
    Screen& screen = program.screen();
    screen.tab(heading_column);
    screen.text("SAVING DATA.", End::line);
    // A listing that fails fails the save, which keeps the ledger; the
    // load's listing has nothing to keep.
    if (!continue_after_failed_save(program, [&] { list_data_files(program, bank); })) return;
    ask_file_name(program, bank);
    if (bank.typed_file_name == give_up) return;

    bank.current_file_name = bank.typed_file_name + std::string(data_file_extension);
    if (!continue_after_failed_save(program, [&] {
            write_data_file(bank.files, bank.current_file_name, bank.ledger);
        }))
        return;

    screen.line_end();
    screen.tab(message_column);
    screen.text("FILE ");
    screen.text(bank.current_file_name);
    screen.text(" NOW SAVED TO DISC.", End::line);
    // A wait on the clock itself, so that midnight cannot make it endless.
    program.console.pause(saved_message_seconds);
}

}  // namespace abacora
