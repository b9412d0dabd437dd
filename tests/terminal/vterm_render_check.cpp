/*
 * Feeds a renderer's bytes to a terminal emulator and compares what it then shows with the screen
 * that was asked for. A check starts with a new emulator and a new view, and both serve for screen
 * A and then for B, so B is drawn over what A left. For a terminal that does not erase in the set
 * background, the bytes are split at the erases and the background is switched around them.
 */
#include "tests/terminal/vterm_render_check.h"

#include <algorithm>

namespace abacora::testing {

namespace {

constexpr int fewest_colours = 8;
constexpr std::size_t most_bytes_shown = 400;

// The bytes with the escapes and other control codes readable.
std::string readable(std::string_view bytes) {
    // The limit counts bytes before they are escaped, so the text can be longer. A line feed,
    // 0x0A, shows as ^J, since 0x0A + 0x40 is J.
    std::string text;
    for (const char byte : bytes.substr(0, most_bytes_shown)) {
        const auto code = static_cast<unsigned char>(byte);
        if (code == 0x1b) text += "\\e";
        else if (code < 0x20) text += "^" + std::string(1, static_cast<char>(code + '@'));
        else text += byte;
    }
    if (bytes.size() > most_bytes_shown) text += "...";
    return text;
}

std::string background_setting(int colour) {
    return colour == own_colour ? "\x1b[49m" : "\x1b[48;5;" + std::to_string(colour) + "m";
}

}  // namespace

std::optional<RenderCheck> RenderCheck::of(const char* term, bool colours_wanted, int terminal_rows) {
    const std::optional<TerminalCapabilities> capabilities = capabilities_of(term);
    if (!capabilities) return std::nullopt;
    return RenderCheck(*capabilities, colours_wanted, terminal_rows);
}

RenderCheck::RenderCheck(const TerminalCapabilities& capabilities, bool colours_wanted, int terminal_rows)
    : renderer_(capabilities, colours_wanted),
      colours_(colours_wanted && capabilities.colours >= fewest_colours ? capabilities.colours : 0),
      terminal_rows_(terminal_rows) {
    // With no erases listed, feed passes its bytes on in one piece. Empty sequences stay out
    // because one would match at once with length 0 and end feed early.
    if (capabilities.erases_in_background) return;
    for (const std::string* erase :
         {&capabilities.clear_screen, &capabilities.clear_to_line_end, &capabilities.clear_to_screen_end})
        if (!erase->empty()) erases_.push_back(*erase);
}

void RenderCheck::feed(VtermScreen& screen, std::string_view bytes) const {
    while (!bytes.empty()) {
        std::size_t first = bytes.size();
        std::size_t length = 0;
        // Finds the earliest erase; one that is absent gives npos, which is never below first.
        for (const std::string& erase : erases_)
            if (const std::size_t at = bytes.find(erase); at < first) {
                first = at;
                length = erase.size();
            }
        screen.feed(bytes.substr(0, first));
        if (length == 0) return;
        // Must be read after the bytes before the erase have set it, and put back for the text
        // that follows.
        const int background = screen.erase_background();
        screen.feed(background_setting(own_colour));
        screen.feed(bytes.substr(first, length));
        screen.feed(background_setting(background));
        bytes.remove_prefix(first + length);
    }
}

std::string RenderCheck::differences_after(const ScreenCells& a, Position at_a, const ScreenCells& b,
                                           Position at_b) const {
    VtermScreen screen(terminal_rows_, screen_columns);
    TerminalView view;
    view.terminal_rows = terminal_rows_;
    const std::string to_a = renderer_.render(view, a, at_a.row, at_a.column);
    feed(screen, to_a);
    // The check ends here if A is wrong, since the bytes for B count on A being shown.
    if (std::string found = differences(screen, a, at_a.row, at_a.column, colours_); !found.empty())
        return "showing A:\n" + found + "bytes: " + readable(to_a);
    const std::string to_b = renderer_.render(view, b, at_b.row, at_b.column);
    feed(screen, to_b);
    if (std::string found = differences(screen, b, at_b.row, at_b.column, colours_); !found.empty())
        return "from A to B:\n" + found + "bytes: " + readable(to_b);
    return "";
}

}  // namespace abacora::testing
