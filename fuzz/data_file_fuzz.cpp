// The data-file item reader over whole files: the fuzz bytes are a file in
// a memory directory, opened for reading and read item by item until its
// end, in the three ways a reader can take it: a text and a number item a
// line as the bank's load does, text items only, number items only.
//
// Properties:
//  - no crash and no undefined behaviour, whatever the file holds;
//  - the only errors raised are 62 (input past the end of the file) and, from
//    the number reading, 6 and 13;
//  - after error 62 the file is at its end;
//  - every item read takes at least one byte, so a file of n bytes gives at
//    most n items;
//  - no text item holds a byte 26 (the file ends there); a quoted one holds
//    no double quote, and an unquoted one (the only kind that can hold a
//    double quote) no comma, carriage return or line feed; numbers are
//    finite singles.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "bank/data_files.h"
#include "testing/memory_file_system.h"
#include "console/run_error.h"

namespace {

using namespace abacora;

constexpr char end_of_file_mark = 26;
const std::string file_name = "FUZZ.DAT";

enum class Pattern { text_then_number, texts, numbers };

void require(bool holds) {
    if (!holds) std::abort();
}

void check_text(const std::string& item) {
    require(item.find(end_of_file_mark) == std::string::npos);
    require(item.find('"') == std::string::npos || item.find_first_of(",\r\n") == std::string::npos);
}

void read_items(DataFiles& files, Pattern pattern, std::size_t size) {
    std::size_t items = 0;
    bool text_next = pattern != Pattern::numbers;
    while (!files.at_end()) {
        if (text_next) {
            check_text(files.read_text_item());
        } else {
            require(std::isfinite(files.read_number_item()));
        }
        require(++items <= size);
        if (pattern == Pattern::text_then_number) text_next = !text_next;
    }
}

void read_file(MemoryFileSystem& disk, Pattern pattern, std::size_t size) {
    DataFiles files(disk);
    files.open_for_reading(file_name);
    try {
        read_items(files, pattern, size);
    } catch (const RunError& e) {
        require(e.number == err::input_past_end || e.number == err::overflow ||
                e.number == err::type_mismatch);
        if (e.number == err::input_past_end) require(files.at_end());
    }
    files.close_all();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    MemoryFileSystem disk;
    disk.put_file(file_name, std::string(reinterpret_cast<const char*>(data), size));
    for (Pattern pattern : {Pattern::text_then_number, Pattern::texts, Pattern::numbers})
        read_file(disk, pattern, size);
    return 0;
}
