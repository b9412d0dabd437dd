#include "bank/data_files.h"

#include <algorithm>
#include <utility>

#include "bank/bank_state.h"
#include "console/number_conversions.h"
#include "console/number_forms.h"
#include "console/number_reading.h"
#include "console/run_error.h"

namespace abacora {

namespace {

using namespace data_file_bytes;

// No data file the program writes is longer than a full ledger, entry 0
// too, each entry of the longest reference and the longest amount: two
// quotes, the text, a comma, the longest file form and the line end. The
// slot reads no further, so that a file of gigabytes (a sparse file, a
// device's image named .DAT) is refused in a moment instead of being read
// to its end while the program answers nothing: past this many bytes a file
// reads as ending there.
constexpr std::size_t most_ledger_lines = ledger_slots;
constexpr std::size_t longest_ledger_line = 2 + longest_text + 1 + longest_file_form + line_ending.size();
constexpr std::size_t longest_data_file = most_ledger_lines * longest_ledger_line;

// Adds a character of an item unless the item is as long as a text can be.
void keep(std::string& item, char c) {
    if (item.size() < longest_text) item += c;
}

}  // namespace

std::unique_ptr<FileSystem::Reader> open_data_file(FileSystem& file_system, const std::string& name) {
    if (name.empty()) throw RunError{err::bad_file_name_or_number};
    return file_system.open_for_reading(file_system.find(name));
}

void DataFiles::open(const std::string& name) {
    require_closed();
    if (name.empty()) throw RunError{err::bad_file_name_or_number};
    file_ = file_system_.find(name);
}

void DataFiles::open_for_reading(const std::string& name) {
    require_closed();
    open_for_reading(open_data_file(file_system_, name));
}

void DataFiles::open_for_reading(std::unique_ptr<FileSystem::Reader> file) {
    require_closed();
    reader_ = std::move(file);
    buffer_length_ = 0;
    buffer_position_ = 0;
    bytes_read_ = 0;
    mode_ = Mode::reading;
}

void DataFiles::open_for_writing(const std::string& name) {
    open(name);
    written_.clear();
    mode_ = Mode::writing;
}

void DataFiles::require_closed() const {
    if (mode_ != Mode::closed) throw RunError{err::file_already_open};
}

void DataFiles::require(Mode mode) const {
    if (mode_ == Mode::closed) throw RunError{err::bad_file_name_or_number};
    if (mode_ != mode) throw RunError{err::bad_file_mode};
}

void DataFiles::write_line(std::string_view text, float number) {
    require(Mode::writing);
    written_ += quote;
    written_ += text;
    written_ += quote;
    written_ += comma;
    written_ += file_form(number);
    written_ += line_ending;
}

bool DataFiles::before_end() {
    if (buffer_position_ == buffer_length_ && reader_) {
        const std::size_t readable = std::min(buffer_.size(), longest_data_file - bytes_read_);
        buffer_length_ = readable == 0 ? 0 : reader_->read(buffer_.data(), readable);
        bytes_read_ += buffer_length_;
        buffer_position_ = 0;
        // The end of the file stays the end: nothing more is asked of it.
        if (buffer_length_ == 0) reader_.reset();
    }
    return buffer_position_ < buffer_length_ && next() != end_of_file_mark;
}

void DataFiles::skip_blanks() {
    while (before_end() && next() == blank) take();
}

void DataFiles::take_separator() {
    skip_blanks();
    if (!before_end()) return;
    if (next() == comma) {
        take();
    } else if (next() == carriage_return) {
        take();
        if (before_end() && next() == line_feed) take();
    }
}

std::string DataFiles::read_text_item() {
    require(Mode::reading);
    skip_blanks();
    if (!before_end()) throw RunError{err::input_past_end};
    std::string item;
    if (next() == quote) {
        take();
        for (; before_end() && next() != quote; take()) keep(item, next());
        if (before_end()) take();
    } else {
        for (; before_end() && next() != comma && next() != carriage_return; take())
            if (next() != line_feed) keep(item, next());
        item.erase(item.find_last_not_of(blank) + 1);
    }
    take_separator();
    return item;
}

float DataFiles::read_number_item() {
    require(Mode::reading);
    skip_blanks();
    if (!before_end()) throw RunError{err::input_past_end};
    std::string collected;
    for (; before_end() && next() != blank && next() != comma && next() != carriage_return; take())
        keep(collected, next());
    const double value = numeric_value(collected);
    take_separator();
    return to_single(value);
}

bool DataFiles::at_end() {
    require(Mode::reading);
    return !before_end();
}

void DataFiles::close_all() {
    const bool writing = mode_ == Mode::writing;
    const std::string written = std::exchange(written_, {});
    abandon();
    if (writing) file_system_.replace_file(file_, written);
}

void DataFiles::abandon() {
    mode_ = Mode::closed;
    reader_.reset();
    written_.clear();
}

}  // namespace abacora
