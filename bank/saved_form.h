#pragma once
// Whether a data file's bytes are what a save writes: the export passes on
// no file that a save could not have written, however leniently the load
// reads it. The bytes are checked as the load reads them, and the file ends
// for the load at the first byte that no save writes there, so a file of
// another program is refused after its first block however long it is.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "console/file_system.h"

namespace abacora {

// The data file's first line is entry 0, so entry n stands on line n + 1
// (counted so while no quoted reference holds a line end).
inline int line_of_entry(std::size_t entry) { return static_cast<int>(entry) + 1; }

// A line of the file that no save writes, and what is wrong with it.
struct UnsavedLine {
    int line;
    std::string reason;
};

// A data file whose every line must be one that a save writes: the quoted
// reference, a comma, the amount in file form (as a save writes it now or
// wrote it before the longer forms) and CR LF, entry 0 first, no more lines
// than the ledger has entries, and nothing after the last line but a byte
// 26.
class SavedFormFile {
public:
    explicit SavedFormFile(std::unique_ptr<FileSystem::Reader> file);

    // What the slot reads the file through: its bytes up to where the check
    // stops. A line that the load cannot read (one cut short, an amount
    // beyond an amount's range) stops the check with no line named, and the
    // load raises its own error there. The reader reads through this
    // object, which must outlive it.
    std::unique_ptr<FileSystem::Reader> reader();
    // Once the slot has read its lines: reads on as far as it takes to see
    // what follows the last line, at most the end mark and a byte.
    void read_past_last_line();
    // The first line that the bytes read show no save writes.
    const std::optional<UnsavedLine>& first_unsaved_line() const { return unsaved_; }

private:
    class CheckedReader;
    enum class Place { line_start, reference, after_reference, amount, carriage_return, end_mark, stopped };

    std::size_t read(char* buffer, std::size_t size);
    // How many of the bytes the load may read: all of them unless the check
    // stops at one.
    std::size_t take(std::string_view bytes);
    // Takes one byte; false when the check stops before it.
    bool take_byte(char c);
    // The file ends here for the load, at the end of its bytes or a byte 26.
    bool take_end();
    bool amount_is_saved();
    bool refuse(std::string_view reason);

    std::unique_ptr<FileSystem::Reader> file_;
    Place place_ = Place::line_start;
    std::size_t lines_ = 0;
    std::size_t reference_length_ = 0;
    std::string amount_;
    std::optional<UnsavedLine> unsaved_;
};

}  // namespace abacora
