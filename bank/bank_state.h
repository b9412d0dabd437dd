#pragma once
// What the whole bank tool shares: the ledger, the balance rule, the data-file
// slot and the current file name.

#include <array>
#include <string>
#include <string_view>

#include "bank/data_files.h"
#include "bank/file_recoveries.h"
#include "console/file_system.h"

namespace abacora {

// Entries 0 to 500; entry 0 lies outside the entries in use but is written
// as the first line of every data file.
inline constexpr int ledger_slots = 501;
inline constexpr int longest_reference = 12;
// Amounts and balances of the bank tool's screens and printout.
inline constexpr std::string_view money_mask = "###,###.##";

struct Ledger {
    std::array<std::string, ledger_slots> references;
    std::array<float, ledger_slots> amounts{};
    // The entries in use are 1 to entry_count, in the order made.
    int entry_count = 0;
};

// A credit is marked by the reference "C" or "c" alone; every other entry
// is a cheque.
bool is_credit(std::string_view reference);

// The balance after one more entry: a credit adds its amount, a cheque
// subtracts it. Every screen that shows a balance goes through here. A
// balance beyond an amount's range raises error 6 in the step that adds.
float balance_after(float balance, std::string_view reference, float amount);

// The balance after entries 1 to n, from 0.
float balance_through(const Ledger& ledger, int n);

// Why a typed reference cannot be kept: a double quote would not survive
// the data file, which has no escape for it.
enum class ReferenceFault { none, length, double_quote };
ReferenceFault reference_fault(std::string_view reference);

struct BankState {
    explicit BankState(FileSystem& file_system) : files(file_system) {}

    Ledger ledger;
    // The one file slot of the program. It lives as long as the tool's
    // state, which a restart, the end and an error that reaches the trap
    // unwind, so that each of them closes it.
    DataFiles files;
    ListingFlag listing_flag;
    std::string current_file_name = "None";
    // The answer to the file-name question, without ".DAT".
    std::string typed_file_name;
    float balance = 0;
};

}  // namespace abacora
