#include "console/data_files.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "console/number_forms.h"
#include "console/run_error.h"

namespace abacora {

namespace {

constexpr char quote = '"';
constexpr char comma = ',';
constexpr char blank = ' ';
constexpr char carriage_return = '\r';
constexpr char line_feed = '\n';
// Ctrl+Z: where a data file ends, whatever follows it.
constexpr char end_of_file_mark = 26;
constexpr std::string_view line_ending = "\r\n";

// A listing entry: name part, "." and extension, then "<DIR> " or blanks.
constexpr std::size_t name_part_width = 8;
constexpr std::size_t extension_part_width = 4;
constexpr int entry_width = 18;
constexpr std::string_view directory_mark = "<DIR> ";
constexpr std::string_view file_mark = "      ";

char folded(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool same_ignoring_case(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return folded(x) == folded(y); });
}

// Names ordered as a reader of the listing expects: letters without regard
// to case, the exact bytes only to settle a tie.
bool in_name_order(const FileSystem::Entry& a, const FileSystem::Entry& b) {
    const bool before = std::lexicographical_compare(
        a.name.begin(), a.name.end(), b.name.begin(), b.name.end(),
        [](char x, char y) { return folded(x) < folded(y); });
    if (before || !same_ignoring_case(a.name, b.name)) return before;
    return a.name < b.name;
}

// A name as the screen can show it: a control character in a name would
// move the cursor instead.
std::string shown(std::string_view name) {
    std::string text(name);
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 32 || c == 127) c = '?';
    return text;
}

std::string padded(std::string text, std::size_t width) {
    if (text.size() < width) text.append(width - text.size(), blank);
    return text;
}

// A name longer than the columns of the entry is shown whole.
std::string listing_entry(const FileSystem::Entry& entry) {
    const std::string name = shown(entry.name);
    const std::size_t dot = name.rfind('.');
    const std::string base = dot == std::string::npos ? name : name.substr(0, dot);
    const std::string extension = dot == std::string::npos ? "" : name.substr(dot);
    return padded(base, name_part_width) + padded(extension, extension_part_width) +
           std::string(entry.is_directory ? directory_mark : file_mark);
}

long as_integer(std::uint64_t bytes) {
    constexpr auto largest = static_cast<std::uint64_t>(std::numeric_limits<long>::max());
    return static_cast<long>(std::min(bytes, largest));
}

}  // namespace

bool matches_pattern(std::string_view name, std::string_view pattern) {
    if (pattern.empty()) return name.empty();
    if (pattern.front() == '*') {
        for (std::size_t skip = 0; skip <= name.size(); ++skip)
            if (matches_pattern(name.substr(skip), pattern.substr(1))) return true;
        return false;
    }
    if (name.empty()) return false;
    if (pattern.front() != '?' && folded(name.front()) != folded(pattern.front())) return false;
    return matches_pattern(name.substr(1), pattern.substr(1));
}

void DataFiles::open(const std::string& name) {
    if (mode_ != Mode::closed) throw RunError{err::file_already_open};
    if (name.empty()) throw RunError{err::bad_file_name_or_number};
    std::optional<std::string> other_case;
    int other_cases = 0;
    for (const FileSystem::Entry& entry : file_system_.entries()) {
        if (entry.name == name) {
            name_ = name;
            return;
        }
        if (!entry.is_directory && same_ignoring_case(entry.name, name)) {
            other_case = entry.name;
            ++other_cases;
        }
    }
    name_ = other_cases == 1 ? *other_case : name;
}

void DataFiles::open_for_reading(const std::string& name) {
    open(name);
    std::string bytes = file_system_.read_file(name_);
    bytes.erase(std::min(bytes.find(end_of_file_mark), bytes.size()));
    bytes_ = std::move(bytes);
    position_ = 0;
    mode_ = Mode::reading;
}

void DataFiles::open_for_writing(const std::string& name) {
    open(name);
    bytes_.clear();
    mode_ = Mode::writing;
}

void DataFiles::require(Mode mode) const {
    if (mode_ == Mode::closed) throw RunError{err::bad_file_name_or_number};
    if (mode_ != mode) throw RunError{err::bad_file_mode};
}

void DataFiles::write_line(std::string_view text, float number) {
    require(Mode::writing);
    bytes_ += quote;
    bytes_ += text;
    bytes_ += quote;
    bytes_ += comma;
    bytes_ += file_form(number);
    bytes_ += line_ending;
}

void DataFiles::skip_blanks() {
    while (before_end() && next() == blank) ++position_;
}

void DataFiles::take_separator() {
    skip_blanks();
    if (!before_end()) return;
    if (next() == comma) {
        ++position_;
    } else if (next() == carriage_return) {
        ++position_;
        if (before_end() && next() == line_feed) ++position_;
    }
}

std::string DataFiles::read_text_item() {
    require(Mode::reading);
    skip_blanks();
    if (!before_end()) throw RunError{err::input_past_end};
    std::string item;
    if (next() == quote) {
        const std::size_t start = position_ + 1;
        const std::size_t closing = std::min(bytes_.find(quote, start), bytes_.size());
        item = bytes_.substr(start, closing - start);
        position_ = std::min(closing + 1, bytes_.size());
    } else {
        for (; before_end() && next() != comma && next() != carriage_return; ++position_)
            if (next() != line_feed) item += next();
        item.erase(item.find_last_not_of(blank) + 1);
    }
    take_separator();
    return item;
}

float DataFiles::read_number_item() {
    require(Mode::reading);
    skip_blanks();
    if (!before_end()) throw RunError{err::input_past_end};
    const std::size_t start = position_;
    while (before_end() && next() != blank && next() != comma && next() != carriage_return)
        ++position_;
    const double value = numeric_value(std::string_view(bytes_).substr(start, position_ - start));
    take_separator();
    return to_single(value);
}

bool DataFiles::at_end() const {
    require(Mode::reading);
    return !before_end();
}

void DataFiles::close_all() {
    const Mode mode = std::exchange(mode_, Mode::closed);
    std::string bytes = std::move(bytes_);
    bytes_.clear();
    position_ = 0;
    if (mode == Mode::writing) file_system_.replace_file(name_, bytes);
}

void DataFiles::list(Screen& screen, std::string_view pattern) {
    screen.text(shown(file_system_.current_directory()), End::line);
    std::vector<FileSystem::Entry> found;
    for (FileSystem::Entry& entry : file_system_.entries())
        if (matches_pattern(entry.name, pattern)) found.push_back(std::move(entry));
    if (found.empty()) throw RunError{err::file_not_found};
    std::sort(found.begin(), found.end(), in_name_order);
    for (const FileSystem::Entry& entry : found) {
        screen.text(listing_entry(entry));
        if (screen.column() - 1 + entry_width >= screen_columns) screen.line_end();
    }
    screen.line_end();
    screen.integer(as_integer(file_system_.free_bytes()));
    screen.text("Bytes free", End::line);
}

}  // namespace abacora
