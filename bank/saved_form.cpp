#include "bank/saved_form.h"

#include <cmath>
#include <limits>
#include <string>

#include "console/data_files.h"
#include "console/number_forms.h"

namespace abacora {

namespace {

constexpr char quote = '"';
constexpr char comma = ',';
constexpr std::string_view line_ending = "\r\n";
// The load stops at the end mark, and a file may end with it.
constexpr std::string_view end_mark(&end_of_file_mark, 1);
// Where the load's reading of an amount stops.
constexpr std::string_view after_an_amount = " ,\r\n\x1a";

constexpr std::string_view not_a_line = "not a line of a data file";
constexpr std::string_view quote_in_reference = "a reference holding a double quote";
constexpr std::string_view amount_not_in_file_form = "an amount not in the file form";
constexpr std::string_view no_line_ending = "a line without its CR LF";
constexpr std::string_view bytes_after_last_line = "bytes after the last line";

// A line at the start of the bytes left: its length when a save writes it
// for the entry read from it, else what is wrong with it.
struct LineCheck {
    std::size_t length = 0;
    std::string_view fault;
};

bool starts_a_line_end(std::string_view rest) {
    return rest.empty() || rest.front() == '\r' || rest.front() == '\n' ||
           rest.front() == end_of_file_mark;
}

// Saves before the longer forms wrote every amount with this many digits.
constexpr int older_form_digits = 7;

// The text that a save writes for the amount the load reads from it, or
// that a save before the longer forms wrote: those 7 digits of a few
// amounts (about 1E+28 and 1E-38, of either sign) read back as the amount
// next to them toward zero.
bool is_file_form_of(std::string_view text, float amount) {
    const float away_from_zero =
        std::nextafter(amount, std::copysign(std::numeric_limits<float>::infinity(), amount));
    return text == file_form(amount) ||
           (std::isfinite(away_from_zero) && text == file_form(away_from_zero, older_form_digits));
}

LineCheck check_line(std::string_view rest, const std::string& reference, float amount) {
    const std::string quoted = quote + reference + quote;
    if (!rest.starts_with(quoted)) return {0, not_a_line};
    std::size_t length = quoted.size();
    // A quote that the load took for the reference's end, with more of the
    // reference after it: a save writes such a reference unchanged, but no
    // load reads it back.
    if (const std::string_view after = rest.substr(length); !after.starts_with(comma))
        return {0, after.starts_with(' ') || starts_a_line_end(after) ? not_a_line : quote_in_reference};
    ++length;
    const std::string_view amount_text =
        rest.substr(length, rest.substr(length).find_first_of(after_an_amount));
    if (!is_file_form_of(amount_text, amount)) return {0, amount_not_in_file_form};
    length += amount_text.size();
    const std::string_view after = rest.substr(length);
    if (!after.starts_with(line_ending)) return {0, starts_a_line_end(after) ? no_line_ending : not_a_line};
    return {length + line_ending.size(), {}};
}

// The lines of the entries read, as far as a save writes them: the first
// that is not, and where the lines end.
struct EntriesCheck {
    std::optional<UnsavedLine> unsaved;
    std::size_t end = 0;
};

EntriesCheck check_entries(std::string_view bytes, const EntriesRead& read) {
    EntriesCheck check;
    for (std::size_t entry = 0; entry < read.references.size(); ++entry) {
        const LineCheck line =
            check_line(bytes.substr(check.end), read.references[entry], read.amounts[entry]);
        if (!line.fault.empty()) {
            check.unsaved = UnsavedLine{line_of_entry(entry), line.fault};
            return check;
        }
        check.end += line.length;
    }
    return check;
}

}  // namespace

std::optional<UnsavedLine> first_unsaved_entry(std::string_view bytes, const EntriesRead& read) {
    return check_entries(bytes, read).unsaved;
}

std::optional<UnsavedLine> first_unsaved_line(std::string_view bytes, const EntriesRead& read) {
    const EntriesCheck check = check_entries(bytes, read);
    if (check.unsaved) return check.unsaved;
    const std::string_view rest = bytes.substr(check.end);
    if (!rest.empty() && rest != end_mark)
        return UnsavedLine{line_of_entry(read.references.size()), bytes_after_last_line};
    return std::nullopt;
}

}  // namespace abacora
