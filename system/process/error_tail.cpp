/*
 * Keeps a bounded tail of a byte stream and takes its last non-blank line.
 */
#include "system/process/error_tail.h"

#include "console/visible_text.h"

namespace abacora {

namespace {

constexpr std::size_t longest_error_line = 200;
constexpr const char* line_end_blanks = " \t\r\n";

}  // namespace

void ErrorTail::add(std::string_view bytes) {
    // Cut first, so that the erase below never asks for more than kept_ holds.
    if (bytes.size() >= most_kept) bytes.remove_prefix(bytes.size() - most_kept);
    const std::size_t held = kept_.size() + bytes.size();
    // With 65000 bytes held and 1000 coming, the oldest 464 go.
    if (held > most_kept) kept_.erase(0, held - most_kept);
    // The whole room at once, so the text never grows past it.
    if (kept_.capacity() < most_kept) kept_.reserve(most_kept);
    kept_.append(bytes);
}

std::string ErrorTail::last_line() const {
    std::string_view text = kept_;
    // Trailing blanks go first: "a\nb\n\n" gives "b", not an empty line.
    const std::size_t end = text.find_last_not_of(line_end_blanks);
    if (end == std::string_view::npos) return {};
    text = text.substr(0, end + 1);
    const std::size_t line_start = text.find_last_of('\n');
    if (line_start != std::string_view::npos) text.remove_prefix(line_start + 1);
    return with_controls_shown(text.substr(0, longest_error_line));
}

}  // namespace abacora
