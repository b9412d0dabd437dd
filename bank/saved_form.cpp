#include "bank/saved_form.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "bank/bank_state.h"
#include "bank/data_files.h"
#include "console/number_conversions.h"
#include "console/number_forms.h"
#include "console/number_reading.h"

namespace abacora {

namespace {

using namespace data_file_bytes;

// Where the load's reading of an amount stops.
constexpr std::string_view after_an_amount = " ,\r\n\x1a";
// What a file form is made of.
constexpr std::string_view file_form_characters = "0123456789.+-E";
// Saves before the longer forms wrote every amount with this many digits.
constexpr int older_form_digits = 7;
// What is read on past the last line at a time.
constexpr std::size_t block_size = 512;
// Entry 0 is outside the ledger.
constexpr int most_entries = ledger_slots - 1;

constexpr std::string_view not_a_line = "not a line of a data file";
constexpr std::string_view quote_in_reference = "a reference holding a double quote";
constexpr std::string_view amount_not_in_file_form = "an amount not in the file form";
constexpr std::string_view no_line_ending = "a line without its CR LF";
constexpr std::string_view bytes_after_last_line = "bytes after the last line";

// The text that a save writes for the amount the load reads from it, or
// that a save before the longer forms wrote: those 7 digits of a few
// amounts (about 1E+28 and 1E-38, of either sign) read back as the amount
// next to them toward zero.
bool is_file_form_of(std::string_view text, float amount) {
    const float away_from_zero = next_away_from_zero(amount);
    return text == file_form(amount) ||
           (std::isfinite(away_from_zero) && text == file_form(away_from_zero, older_form_digits));
}

}  // namespace

// The slot's reader: the file's bytes as far as the check lets the load
// read them.
class SavedFormFile::CheckedReader final : public FileSystem::Reader {
public:
    explicit CheckedReader(SavedFormFile& file) : file_(file) {}
    std::size_t read(char* buffer, std::size_t size) override { return file_.read(buffer, size); }

private:
    SavedFormFile& file_;
};

SavedFormFile::SavedFormFile(std::unique_ptr<FileSystem::Reader> file) : file_(std::move(file)) {}

std::unique_ptr<FileSystem::Reader> SavedFormFile::reader() { return std::make_unique<CheckedReader>(*this); }

void SavedFormFile::read_past_last_line() {
    std::array<char, block_size> block;
    while (place_ == Place::line_start || place_ == Place::end_mark) read(block.data(), block.size());
}

std::size_t SavedFormFile::read(char* buffer, std::size_t size) {
    if (place_ == Place::stopped) return 0;
    const std::size_t got = file_->read(buffer, size);
    if (got == 0) {
        take_end();
        return 0;
    }
    return take(std::string_view(buffer, got));
}

std::size_t SavedFormFile::take(std::string_view bytes) {
    std::size_t taken = 0;
    while (taken < bytes.size()) {
        if (place_ == Place::reference) {
            // Every byte up to its closing quote belongs to a reference,
            // unless the end mark, where the load's file ends, comes first.
            const std::size_t end =
                std::min({bytes.find(quote, taken), bytes.find(end_of_file_mark, taken), bytes.size()});
            reference_length_ += end - taken;
            if (reference_length_ > longest_text) {
                refuse(not_a_line);
                return taken;
            }
            taken = end;
            if (taken == bytes.size()) break;
        }
        if (!take_byte(bytes[taken])) return taken;
        ++taken;
    }
    return taken;
}

bool SavedFormFile::take_byte(char c) {
    switch (place_) {
    case Place::line_start:
        if (c == end_of_file_mark) {
            place_ = Place::end_mark;
            return true;
        }
        if (lines_ == ledger_slots) return refuse("more than " + std::to_string(most_entries) + " entries");
        if (c != quote) return refuse(not_a_line);
        reference_length_ = 0;
        place_ = Place::reference;
        return true;
    case Place::reference:
        if (c == end_of_file_mark) return take_end();
        place_ = Place::after_reference;
        return true;
    case Place::after_reference:
        if (c == comma) {
            amount_.clear();
            place_ = Place::amount;
            return true;
        }
        if (c == end_of_file_mark) return take_end();
        // A quote that the load took for the reference's end, with more of
        // the reference after it: a save writes such a reference unchanged,
        // but no load reads it back.
        return refuse(c == blank || c == carriage_return || c == line_feed ? not_a_line
                                                                                        : quote_in_reference);
    case Place::amount:
        if (after_an_amount.find(c) == std::string_view::npos) {
            if (amount_.size() == longest_file_form || file_form_characters.find(c) == std::string_view::npos)
                return refuse(amount_not_in_file_form);
            amount_ += c;
            return true;
        }
        if (c == end_of_file_mark) return take_end();
        if (!amount_is_saved()) return false;
        if (c == carriage_return) {
            place_ = Place::carriage_return;
            return true;
        }
        return refuse(c == line_feed ? no_line_ending : not_a_line);
    case Place::carriage_return:
        if (c != line_feed) return refuse(no_line_ending);
        ++lines_;
        place_ = Place::line_start;
        return true;
    case Place::end_mark:
        return refuse(bytes_after_last_line);
    case Place::stopped:
        break;
    }
    return false;
}

// A line cut short in its reference, or before its amount, is left to the
// load, which raises "Input past end of file" there.
bool SavedFormFile::take_end() {
    if (place_ == Place::carriage_return) return refuse(no_line_ending);
    if (place_ == Place::amount && !amount_.empty() && amount_is_saved())
        return refuse(no_line_ending);
    place_ = Place::stopped;
    return false;
}

// An amount that the load reads as beyond an amount's range stops the
// check without naming the line: the load raises its overflow there.
bool SavedFormFile::amount_is_saved() {
    double value = 0;
    if (try_numeric_value(amount_, value) != 0 || !fits_single(value)) {
        place_ = Place::stopped;
        return false;
    }
    return is_file_form_of(amount_, to_single(value)) || refuse(amount_not_in_file_form);
}

bool SavedFormFile::refuse(std::string_view reason) {
    unsaved_ = UnsavedLine{line_of_entry(lines_), std::string(reason)};
    place_ = Place::stopped;
    return false;
}

}  // namespace abacora
