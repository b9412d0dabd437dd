#pragma once
// Whether a data file's bytes are what a save writes: the export passes on
// no file that a save could not have written, however leniently the load
// reads it.

#include <optional>
#include <string_view>

#include "bank/ledger_file_format.h"

namespace abacora {

// The data file's first line is entry 0, so entry n stands on line n + 1
// (counted so while no quoted reference holds a line end).
inline int line_of_entry(std::size_t entry) { return static_cast<int>(entry) + 1; }

// A line of the file that no save writes, and what is wrong with it.
struct UnsavedLine {
    int line;
    std::string_view reason;
};

// The first of the entries read from `bytes` whose line there is not the
// one that a save writes for it: the quoted reference, a comma, the amount
// in file form and CR LF, entry 0 first. None when each is.
std::optional<UnsavedLine> first_unsaved_entry(std::string_view bytes, const EntriesRead& read);

// The same for a file read to its end, which holds nothing after the last
// line but a byte 26: none when a save could have written the bytes.
std::optional<UnsavedLine> first_unsaved_line(std::string_view bytes, const EntriesRead& read);

}  // namespace abacora
