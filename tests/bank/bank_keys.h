#pragma once
// Key scripts and screen helpers shared by the bank tool's tests.

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "bank/bank.h"
#include "tests/support/tool_run.h"

namespace abacora::testing {

// The bank tool, started as "3" at the title screen starts it.
struct BankRun : ToolRun {
    BankRun() : ToolRun(run_bank) {}
};

inline void answer(HeadlessRun& run, std::string_view line) { run.keyboard.type_line(line); }

// One entry of option 1: the reference line, then the amount line.
inline void type_entry(HeadlessRun& run, std::string_view reference, std::string_view amount) {
    run.keyboard.type_line(reference);
    run.keyboard.type_line(amount);
}

// Writes `text` into an expected row from `column` on.
inline void put(std::string& row, int column, std::string_view text) {
    row.replace(column - 1, text.size(), text);
}

// How many times the option menu was drawn: each draw sounds its tone.
inline int menu_draws(const HeadlessRun& run) {
    const auto& sounds = run.keyboard.sounds();
    return static_cast<int>(std::count_if(sounds.begin(), sounds.end(), [](const Sound& s) {
        return s.kind == Sound::tone && s.hertz == 1000 && s.seconds == 1 / 18.2;
    }));
}

struct FileEntry {
    std::string reference;
    std::string amount;  // as written in the data file
};

// A data file as the save writes it: entry 0 first, then the entries.
inline std::string ledger_file(const std::vector<FileEntry>& entries) {
    std::string text = "\"\",0\r\n";
    for (const FileEntry& entry : entries) text += "\"" + entry.reference + "\"," + entry.amount + "\r\n";
    return text;
}

// Loads the entries from JUNE.DAT with option 2.
inline void load_ledger_file(HeadlessRun& run, const std::vector<FileEntry>& entries) {
    run.disk.put_file("JUNE.DAT", ledger_file(entries));
    answer(run, "2");
    answer(run, "JUNE");
}

inline bool shows_option_menu(const HeadlessRun& run) {
    return run.at(3, 25, 55) == " BANK STATEMENT RECONCILIATION." && run.at(18, 25, 26) == "? ";
}

}  // namespace abacora::testing
