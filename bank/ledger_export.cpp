#include "bank/ledger_export.h"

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
// Entry 0 is outside the ledger.
constexpr int most_entries = ledger_slots - 1;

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

LedgerExport refused(const std::string& path, const UnsavedLine& unsaved) {
    return refused(path, unsaved.line, std::string(unsaved.reason));
}

}  // namespace

LedgerExport export_ledger(FileSystem& directory, const std::string& name, const std::string& path) {
    std::string bytes;
    EntriesRead read;
    // The entry whose balance is being taken; 0 while the file is read.
    std::size_t summing = 0;
    // The export's own error trap: a run-time error ends it with a refusal
    // that says at which line and why. A line before the one where reading
    // stopped that no save writes is named instead, as the first line wrong.
    try {
        bytes = data_file_bytes(directory, name);
        DataFiles files(directory);
        read_data_file(files, name, read);
        // A file cut short by the entry beyond the ledger has no last line.
        const auto unsaved = read.fits ? first_unsaved_line(bytes, read) : first_unsaved_entry(bytes, read);
        if (unsaved) return refused(path, *unsaved);
        if (!read.fits)
            return refused(path, line_of_entry(read.references.size()),
                           "more than " + std::to_string(most_entries) + " entries");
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
        if (const auto unsaved = first_unsaved_entry(bytes, read)) return refused(path, *unsaved);
        return refused(path, line_of_entry(read.references.size()), error_reason(error.number));
    }
}

}  // namespace abacora
