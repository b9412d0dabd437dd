/*
 * Reads and writes data files of comma-separated items through a single slot, and lists the
 * directory. The slot is closed, reading or writing: open only settles the name, and its two
 * callers set the mode that require checks later. Reading takes the file in blocks; before_end
 * fetches the next block when the buffer is used up, so it has to succeed before each look at
 * next. Written lines collect in memory, and the file system sees them only when close_all
 * replaces the file.
 */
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
// The longest text the program holds: what an item keeps of a file.
constexpr std::size_t longest_text = 32767;

// A listing entry: name part, "." and extension, then "<DIR> " or blanks.
constexpr std::size_t name_part_width = 8;
constexpr std::size_t extension_part_width = 4;
// The sum of the three parts: 8 for the name, 4 for the extension and 6 for the mark.
constexpr int entry_width = 18;
constexpr std::string_view directory_mark = "<DIR> ";
constexpr std::string_view file_mark = "      ";

// Folds the letters a to z only; other bytes, accented letters included, have to match exactly.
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
    // Names that differ by more than case are settled here. Only names equal but for case, such as
    // "Data" and "DATA", go on to the byte comparison, which gives the sort a fixed order for
    // them.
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
    // The last dot divides the name: "A.B.TXT" has the base "A.B" and the extension ".TXT", which
    // keeps its dot. A name without a dot gets four blanks there.
    const std::size_t dot = name.rfind('.');
    const std::string base = dot == std::string::npos ? name : name.substr(0, dot);
    const std::string extension = dot == std::string::npos ? "" : name.substr(dot);
    return padded(base, name_part_width) + padded(extension, extension_part_width) +
           std::string(entry.is_directory ? directory_mark : file_mark);
}

// Adds a character of an item unless the item is as long as a text can be.
void keep(std::string& item, char c) {
    // Characters past the limit are dropped, but the caller still takes them, so reading goes on
    // at the item's real end.
    if (item.size() < longest_text) item += c;
}

long as_integer(std::uint64_t bytes) {
    constexpr auto largest = static_cast<std::uint64_t>(std::numeric_limits<long>::max());
    // Capped before the cast: where long has 32 bits, 5000000000 free bytes show as 2147483647.
    return static_cast<long>(std::min(bytes, largest));
}

}  // namespace

bool matches_pattern(std::string_view name, std::string_view pattern) {
    if (pattern.empty()) return name.empty();
    if (pattern.front() == '*') {
        // The star may stand for nothing or for any run of characters, so each remainder of the
        // name is tried. For "ab.txt" and "A*.TXT" it skips "b" and matches ".txt". "*.*" needs a
        // dot in the name.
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
        // An exact match returns at once, wherever it stands in the listing; names in another case
        // are only counted until the loop ends.
        if (!entry.is_directory && same_ignoring_case(entry.name, name)) {
            other_case = entry.name;
            ++other_cases;
        }
    }
    // With two or more candidates, such as "Data.txt" and "DATA.TXT" for "data.txt", none is
    // picked and the name stays as given.
    name_ = other_cases == 1 ? *other_case : name;
}

void DataFiles::open_for_reading(const std::string& name) {
    open(name);
    reader_ = file_system_.open_for_reading(name_);
    // Bytes of an earlier file may still be in the buffer if it was closed before its end. The
    // mode is set last, so a failed open leaves the slot closed.
    buffer_length_ = 0;
    buffer_position_ = 0;
    mode_ = Mode::reading;
}

void DataFiles::open_for_writing(const std::string& name) {
    open(name);
    written_.clear();
    mode_ = Mode::writing;
}

void DataFiles::require(Mode mode) const {
    if (mode_ == Mode::closed) throw RunError{err::bad_file_name_or_number};
    if (mode_ != mode) throw RunError{err::bad_file_mode};
}

void DataFiles::write_line(std::string_view text, float number) {
    require(Mode::writing);
    // The comma and the line ending are what take_separator consumes after the text and the number
    // when the line is read back.
    written_ += quote;
    written_ += text;
    written_ += quote;
    written_ += comma;
    written_ += file_form(number);
    written_ += line_ending;
}

bool DataFiles::before_end() {
    if (buffer_position_ == buffer_length_ && reader_) {
        buffer_length_ = reader_->read(buffer_.data(), buffer_.size());
        buffer_position_ = 0;
        // The end of the file stays the end: nothing more is asked of it.
        if (buffer_length_ == 0) reader_.reset();
    }
    // The end mark is never taken, so each later call stops at it again.
    return buffer_position_ < buffer_length_ && next() != end_of_file_mark;
}

void DataFiles::skip_blanks() {
    while (before_end() && next() == blank) take();
}

void DataFiles::take_separator() {
    skip_blanks();
    if (!before_end()) return;
    // Takes one separator at most, so two commas in a row enclose an empty item. Anything else
    // stays for the next read: in "5 6" the 6 is the next item.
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
        // Commas and line ends inside the quotes belong to the text. Without a closing quote the
        // item runs to the end of the file.
        for (; before_end() && next() != quote; take()) keep(item, next());
        if (before_end()) take();
    } else {
        for (; before_end() && next() != comma && next() != carriage_return; take())
            if (next() != line_feed) keep(item, next());
        // For an item of nothing but blanks the search gives npos, and npos + 1 wraps to 0, which
        // erases it all.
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
    // Narrowed last, so a number too large for a single is refused only after its separator has
    // been taken.
    return to_single(value);
}

bool DataFiles::at_end() {
    require(Mode::reading);
    return !before_end();
}

void DataFiles::close_all() {
    const bool writing = mode_ == Mode::writing;
    const std::string written = std::exchange(written_, {});
    // The slot is closed before the write, so an error from replace_file leaves it ready for
    // another open. The name survives abandon for that call.
    abandon();
    if (writing) file_system_.replace_file(name_, written);
}

void DataFiles::abandon() {
    mode_ = Mode::closed;
    reader_.reset();
    written_.clear();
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
        // Ends the row when another entry would not fit: on 80 columns, three entries use 54 and
        // leave room for a fourth, but after four 72 + 18 is too wide.
        if (screen.column() - 1 + entry_width >= screen_columns) screen.line_end();
    }
    screen.line_end();
    screen.integer(as_integer(file_system_.free_bytes()));
    screen.text("Bytes free", End::line);
}

}  // namespace abacora
