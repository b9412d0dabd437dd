#include "bank/ledger_export.h"

#include <optional>
#include <string_view>

#include "bank/bank_state.h"
#include "bank/csv_field.h"
#include "bank/data_files.h"
#include "bank/ledger_file_format.h"
#include "bank/saved_form.h"
#include "console/number_forms.h"
#include "console/run_error.h"

namespace abacora {

namespace {

constexpr std::string_view header = "entry,reference,kind,amount,balance";
constexpr std::string_view line_ending = "\r\n";
constexpr int money_decimals = 2;
constexpr int refused_status = 1;

std::string error_reason(int number) {
    return std::string(error_text(number)) + " (error " + std::to_string(number) + ")";
}

LedgerExport refused(const std::string& path, int line, const std::string& reason) {
    return {"", "abacora: " + path + ": line " + std::to_string(line) + ": " + reason + "\n",
            refused_status};
}

std::string csv_row(std::size_t entry, const std::string& reference, float amount, float balance) {
    return std::to_string(entry) + "," + csv_field(reference) + "," +
           (is_credit(reference) ? "credit" : "cheque") + "," +
           decimal_text(amount, money_decimals) + "," + decimal_text(balance, money_decimals) +
           std::string(line_ending);
}

// Reads the file's entries as the load does, in one pass with the check of
// its bytes: the first line that no save writes, if any. Where the check
// stopped the load in a line, the load's error there is only the echo of
// what the check found.
std::optional<UnsavedLine> read_saved_entries(FileSystem& directory, const std::string& name,
                                              EntriesRead& read) {
    SavedFormFile file(open_data_file(directory, name));
    DataFiles files(directory);
    files.open_for_reading(file.reader());
    try {
        read_entries(files, read);
    } catch (const RunError&) {
        if (file.first_unsaved_line()) return file.first_unsaved_line();
        throw;
    }
    file.read_past_last_line();
    return file.first_unsaved_line();
}

}  // namespace

LedgerExport export_ledger(FileSystem& directory, const std::string& name, const std::string& path) {
    EntriesRead read;
    // The entry whose balance is being taken; 0 while the file is read.
    std::size_t summing = 0;
    // The export's own error trap: a run-time error ends it with a refusal
    // that says at which line and why.
    try {
        if (const auto unsaved = read_saved_entries(directory, name, read))
            return refused(path, unsaved->line, unsaved->reason);
        std::string csv = std::string(header) + std::string(line_ending);
        float balance = 0;
        for (summing = 1; summing < read.references.size(); ++summing) {
            balance = balance_after(balance, read.references[summing], read.amounts[summing]);
            csv += csv_row(summing, read.references[summing], read.amounts[summing], balance);
        }
        return {csv, "", 0};
    } catch (const RunError& error) {
        if (summing != 0)
            return refused(path, line_of_entry(summing), error_reason(error.number) + " in the balance");
        return refused(path, line_of_entry(read.references.size()), error_reason(error.number));
    }
}

}  // namespace abacora
