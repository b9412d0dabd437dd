#pragma once
// The ledger as a data file holds it: one entry a line, a text item (the
// reference) and a number item (the amount), entry 0 first. Nothing here
// uses the screen, so whatever reads or writes a data file does it exactly
// as the load and the save do.

#include <string>
#include <vector>

#include "bank/bank_state.h"
#include "bank/data_files.h"

namespace abacora {

// The entries of a data file, in the order read.
struct EntriesRead {
    std::vector<std::string> references;
    std::vector<float> amounts;
    // False when the file holds more entries than the ledger has slots:
    // reading stopped at the first entry that does not fit, and nothing of
    // it or after it was read.
    bool fits = true;
};

// Opens the named file for reading in the slot, reads its entries up to its
// end or the first one beyond the ledger's slots, and closes it. The entries
// come into `read` as they are read: when an item raises an error, `read`
// holds every entry before the failing one, which is entry number
// read.references.size() (so the file's line read.references.size() + 1
// while no quoted reference holds a line end), and the slot stays open.
void read_data_file(DataFiles& files, const std::string& name, EntriesRead& read);
// The same for the file open for reading in the slot.
void read_entries(DataFiles& files, EntriesRead& read);

// Creates or replaces the named file with entries 0 to the entry count.
void write_data_file(DataFiles& files, const std::string& name, const Ledger& ledger);

}  // namespace abacora
