#include "terminal/terminal_capabilities.h"

#include <array>
#include <string_view>
#include <utility>

#include "terminal/string_expansion.h"

namespace abacora {

namespace {

// What terminfo holds, reached through the functions at the end of this
// file: term.h makes a macro of every capability's long name, the names of
// the fields here.
bool read_entry(const char* type);
void let_entry_go();
// colors, bce and xenl, also from the entry's tables: the first search by
// name builds terminfo's table of names, more work than all the rest here.
int entry_colours();
bool entry_erases_in_background();
bool entry_wraps_late();

// The strings read from the entry, in this order: each taken from the
// entry's own table at its place, which is no search by name as tigetstr's.
constexpr std::array<std::string TerminalCapabilities::*, 22> string_fields{
    &TerminalCapabilities::cursor_address,  &TerminalCapabilities::column_address,
    &TerminalCapabilities::row_address,     &TerminalCapabilities::parm_right,
    &TerminalCapabilities::cursor_right,    &TerminalCapabilities::cursor_left,
    &TerminalCapabilities::cursor_down,     &TerminalCapabilities::carriage_return,
    &TerminalCapabilities::clear_screen,    &TerminalCapabilities::clear_to_line_end,
    &TerminalCapabilities::clear_to_screen_end, &TerminalCapabilities::scroll_region,
    &TerminalCapabilities::scroll_forward,  &TerminalCapabilities::attributes_off,
    &TerminalCapabilities::colours_off,     &TerminalCapabilities::bold,
    &TerminalCapabilities::reverse,         &TerminalCapabilities::blink,
    &TerminalCapabilities::cursor_shown,    &TerminalCapabilities::bell,
    &TerminalCapabilities::foreground,      &TerminalCapabilities::background,
};
std::array<const char*, string_fields.size()> entry_strings();

// A capability's text without its padding ("$<5>"), which only a program
// that counts out the delay at the line's speed needs.
std::string without_padding(std::string_view text) {
    std::string plain;
    while (!text.empty()) {
        const std::size_t padding = text.find("$<");
        plain += text.substr(0, padding);
        if (padding == std::string_view::npos) break;
        const std::size_t end = text.find('>', padding);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return plain;
}

}  // namespace

std::optional<TerminalCapabilities> capabilities_of(const char* type) {
    if (!read_entry(type)) return std::nullopt;
    TerminalCapabilities c;
    const std::array<const char*, string_fields.size()> texts = entry_strings();
    for (std::size_t i = 0; i < texts.size(); ++i)
        // Null for a capability the entry lacks, -1 for one it cancels.
        if (texts[i] != nullptr && texts[i] != reinterpret_cast<const char*>(-1))
            c.*string_fields[i] = without_padding(texts[i]);
    const int colours = entry_colours();
    c.colours = !c.foreground.empty() && !c.background.empty() && colours > 0 ? colours : 0;
    c.erases_in_background = entry_erases_in_background();
    c.wraps_late = entry_wraps_late();
    // The strings are copies: the entry's memory goes back at once.
    let_entry_go();
    return c;
}

bool can_draw_screen(const TerminalCapabilities& capabilities) {
    return !capabilities.cursor_address.empty() && !capabilities.clear_screen.empty();
}

}  // namespace abacora

#include <term.h>

namespace abacora {

namespace {

bool read_entry(const char* type) {
    int found = 0;
    // No descriptor: the entry is all that is wanted, not a terminal's
    // modes. 0 is the call's success.
    return setupterm(type, -1, &found) == 0 && found == 1;
}

void let_entry_go() { del_curterm(cur_term); }

// cup, hpa, vpa, cuf, cuf1, cub1, cud1, cr, clear, el, ed, csr, ind, sgr0,
// op, bold, rev, blink, cnorm, bel, setaf, setab: the fields' order above.
std::array<const char*, string_fields.size()> entry_strings() {
    return {cursor_address,    column_address,     row_address,   parm_right_cursor, cursor_right,
            cursor_left,       cursor_down,        carriage_return, clear_screen,    clr_eol,
            clr_eos,           change_scroll_region, scroll_forward, exit_attribute_mode, orig_pair,
            enter_bold_mode,   enter_reverse_mode, enter_blink_mode, cursor_normal,  bell,
            set_a_foreground,  set_a_background};
}

int entry_colours() { return max_colors; }

bool entry_erases_in_background() { return back_color_erase == 1; }

bool entry_wraps_late() { return eat_newline_glitch == 1; }

}  // namespace

std::string expanded(const std::string& pattern, int first) {
    if (std::optional<std::string> text = expanded_directly(pattern, first, 0)) return std::move(*text);
    return without_padding(tiparm(pattern.c_str(), first));
}

std::string expanded(const std::string& pattern, int first, int second) {
    if (std::optional<std::string> text = expanded_directly(pattern, first, second)) return std::move(*text);
    return without_padding(tiparm(pattern.c_str(), first, second));
}

}  // namespace abacora
