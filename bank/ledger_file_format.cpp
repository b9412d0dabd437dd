/*
 * Reads a data file into parallel reference and amount vectors and writes a ledger back as lines,
 * closing files when done.
 */
#include "bank/ledger_file_format.h"

#include <utility>

namespace abacora {

void read_data_file(DataFiles& files, const std::string& name, EntriesRead& read) {
    files.open_for_reading(name);
    read_entries(files, read);
}

void read_entries(DataFiles& files, EntriesRead& read) {
    while (!files.at_end()) {
        if (read.references.size() == ledger_slots) {
            read.fits = false;
            break;
        }
        // Both items are read before either is stored, so a failing amount cannot leave the
        // vectors unequal.
        std::string reference = files.read_text_item();
        const float amount = files.read_number_item();
        read.references.push_back(std::move(reference));
        read.amounts.push_back(amount);
    }
    files.close_all();
}

void write_data_file(DataFiles& files, const std::string& name, const Ledger& ledger) {
    files.open_for_writing(name);
    // Inclusive bound: an entry count of 2 writes three lines.
    for (int k = 0; k <= ledger.entry_count; ++k)
        files.write_line(ledger.references[k], ledger.amounts[k]);
    files.close_all();
}

}  // namespace abacora
