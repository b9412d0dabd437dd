#include "terminal/terminal_capabilities.h"

#include <array>
#include <charconv>
#include <string_view>
#include <utility>

namespace abacora {

namespace {

// What terminfo holds, reached through the functions at the end of this
// file: term.h makes a macro of every capability's long name, the names of
// the fields here.
bool read_entry(const char* type);
void let_entry_go();
std::string string_of(const char* name);
int number_of(const char* name);
bool flag_of(const char* name);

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

// The expansion of a string that is plain text around its numbers, each
// put in as decimal digits, where `%i` may first count them from 1, as the
// cursor's moves are on most terminals ("\E[%i%p1%d;%p2%dH"); none for any
// other string, which terminfo's own interpreter expands. The same bytes
// as that interpreter's, for a fraction of its work.
std::optional<std::string> plainly_expanded(std::string_view pattern, std::array<int, 2> parameters) {
    if (pattern.find("$<") != std::string_view::npos) return std::nullopt;
    std::string text;
    bool numbered = false;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%') {
            text += pattern[i];
            continue;
        }
        const std::string_view code = pattern.substr(i + 1, 4);
        if (code.starts_with('%')) {
            text += '%';
            i += 1;
        } else if (code.starts_with('i') && !numbered) {
            for (int& parameter : parameters) ++parameter;
            i += 1;
        } else if (code == "p1%d" || code == "p2%d") {
            const int parameter = parameters[code[1] == '1' ? 0 : 1];
            std::array<char, 12> digits{};
            const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), parameter).ptr;
            text.append(digits.data(), end);
            i += 4;
        } else {
            return std::nullopt;
        }
        numbered = true;
    }
    return text;
}

}  // namespace

std::optional<TerminalCapabilities> capabilities_of(const char* type) {
    if (!read_entry(type)) return std::nullopt;
    TerminalCapabilities c;
    c.cursor_address = string_of("cup");
    c.column_address = string_of("hpa");
    c.row_address = string_of("vpa");
    c.parm_right = string_of("cuf");
    c.cursor_right = string_of("cuf1");
    c.cursor_left = string_of("cub1");
    c.cursor_down = string_of("cud1");
    c.carriage_return = string_of("cr");
    c.clear_screen = string_of("clear");
    c.clear_to_line_end = string_of("el");
    c.clear_to_screen_end = string_of("ed");
    c.scroll_region = string_of("csr");
    c.scroll_forward = string_of("ind");
    c.attributes_off = string_of("sgr0");
    c.colours_off = string_of("op");
    c.bold = string_of("bold");
    c.reverse = string_of("rev");
    c.blink = string_of("blink");
    c.cursor_shown = string_of("cnorm");
    c.bell = string_of("bel");
    c.foreground = string_of("setaf");
    c.background = string_of("setab");
    const int colours = number_of("colors");
    c.colours = !c.foreground.empty() && !c.background.empty() && colours > 0 ? colours : 0;
    c.erases_in_background = flag_of("bce");
    c.wraps_late = flag_of("xenl");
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

// tigetstr's answer: null for a capability the entry lacks, -1 for a name
// that is no string capability.
std::string string_of(const char* name) {
    const char* text = tigetstr(name);
    return text != nullptr && text != reinterpret_cast<char*>(-1) ? without_padding(text) : std::string{};
}

int number_of(const char* name) { return tigetnum(name); }

bool flag_of(const char* name) { return tigetflag(name) == 1; }

}  // namespace

std::string expanded(const std::string& pattern, int first) {
    if (std::optional<std::string> text = plainly_expanded(pattern, {first, 0})) return std::move(*text);
    return without_padding(tiparm(pattern.c_str(), first));
}

std::string expanded(const std::string& pattern, int first, int second) {
    if (std::optional<std::string> text = plainly_expanded(pattern, {first, second})) return std::move(*text);
    return without_padding(tiparm(pattern.c_str(), first, second));
}

}  // namespace abacora
