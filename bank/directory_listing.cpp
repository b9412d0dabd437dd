/*
 * Prints a directory listing to the screen: the current directory, the matching entries sorted by
 * name, then the free space. Entries are filtered first and laid out after, each padded to a fixed
 * width so that the columns line up. Control characters in names are made visible before the
 * widths are measured.
 */
#include "bank/directory_listing.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "console/file_names.h"
#include "console/run_error.h"
#include "console/visible_text.h"

namespace abacora {

namespace {

constexpr char blank = ' ';
// A listing entry: name part, "." and extension, then "<DIR> " or blanks.
constexpr std::size_t name_part_width = 8;
constexpr std::size_t extension_part_width = 4;
constexpr int entry_width = 18;
constexpr std::string_view directory_mark = "<DIR> ";
constexpr std::string_view file_mark = "      ";

std::string padded(std::string text, std::size_t width) {
    if (text.size() < width) text.append(width - text.size(), blank);
    return text;
}

// A name longer than the columns of the entry is shown whole.
std::string listing_entry(const FileSystem::Entry& entry) {
    const std::string name = with_controls_shown(entry.name);
    // The last dot splits the name, and the extension keeps it: "LEDGER.DAT" gives "LEDGER", two
    // blanks and ".DAT". Without a dot the extension part is four blanks.
    const std::size_t dot = name.rfind('.');
    const std::string base = dot == std::string::npos ? name : name.substr(0, dot);
    const std::string extension = dot == std::string::npos ? "" : name.substr(dot);
    return padded(base, name_part_width) + padded(extension, extension_part_width) +
           std::string(entry.is_directory ? directory_mark : file_mark);
}

// Capped before the cast, as a count beyond the range of long would not keep its value.
long as_integer(std::uint64_t bytes) {
    constexpr auto largest = static_cast<std::uint64_t>(std::numeric_limits<long>::max());
    return static_cast<long>(std::min(bytes, largest));
}

}  // namespace

void list_directory(Screen& screen, FileSystem& file_system, std::string_view pattern) {
    screen.text(with_controls_shown(file_system.current_directory()), End::line);
    std::vector<FileSystem::Entry> found;
    for (FileSystem::Entry& entry : file_system.entries())
        if (matches_pattern(entry.name, pattern)) found.push_back(std::move(entry));
    if (found.empty()) throw RunError{err::file_not_found};
    std::sort(found.begin(), found.end(), [](const FileSystem::Entry& a, const FileSystem::Entry& b) {
        return in_name_order(a.name, b.name);
    });
    for (const FileSystem::Entry& entry : found) {
        screen.text(listing_entry(entry));
        // Ends the row when another entry would reach the screen's width: after four entries, 72 +
        // 18 = 90 does.
        if (screen.column() - 1 + entry_width >= screen_columns) screen.line_end();
    }
    // Closes a row left part full, so the free space starts on its own line.
    screen.line_end();
    screen.integer(as_integer(file_system.free_bytes()));
    screen.text("Bytes free", End::line);
}

}  // namespace abacora
