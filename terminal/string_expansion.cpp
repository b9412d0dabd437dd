#include "terminal/string_expansion.h"

#include <array>
#include <charconv>
#include <cstddef>

namespace abacora {

namespace {

// More than any string covered here needs.
constexpr std::size_t stack_depth = 8;

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Whether every code of `pattern` is one of those covered, a %i only
// before all others and every %{ closed by digits and a }.
bool covered(std::string_view pattern) {
    if (pattern.find("$<") != std::string_view::npos) return false;
    bool first_code = true;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%') continue;
        if (++i == pattern.size()) return false;
        switch (pattern[i]) {
        case 'i':
            if (!first_code) return false;
            break;
        case 'p':
            if (++i == pattern.size() || (pattern[i] != '1' && pattern[i] != '2')) return false;
            break;
        case '{':
            if (++i == pattern.size() || !is_digit(pattern[i])) return false;
            while (i < pattern.size() && is_digit(pattern[i])) ++i;
            if (i == pattern.size() || pattern[i] != '}') return false;
            break;
        case '\'':
            // A character's number: a plain one, as terminfo reads it.
            if (i + 2 >= pattern.size() || static_cast<unsigned char>(pattern[i + 1]) >= 0x80 || pattern[i + 2] != '\'')
                return false;
            i += 2;
            break;
        case '%': case 'd': case '+': case '-': case '<': case '>': case '=': case '?': case 't': case 'e': case ';':
            break;
        default:
            return false;
        }
        first_code = false;
    }
    return true;
}

// The place after the %e or %; that ends the branch from `i` on, nested
// choices passed over; after a %; alone where `to_else` is false.
std::size_t past_branch(std::string_view pattern, std::size_t i, bool to_else) {
    int depth = 0;
    for (; i + 1 < pattern.size(); ++i) {
        if (pattern[i] != '%') continue;
        const char code = pattern[++i];
        if (code == '\'') i += 2;
        if (code == '?') ++depth;
        if (code == ';' && depth-- == 0) return i + 1;
        if (code == 'e' && depth == 0 && to_else) return i + 1;
    }
    return pattern.size();
}

}  // namespace

std::optional<std::string> expanded_directly(std::string_view pattern, int first, int second) {
    if (!covered(pattern)) return std::nullopt;
    std::array<int, 2> parameters{first, second};
    std::array<int, stack_depth> stack{};
    std::size_t depth = 0;
    // An empty stack or a full one: the string is left to terminfo.
    bool fits = true;
    const auto push = [&](int value) {
        if (depth == stack.size()) fits = false;
        else stack[depth++] = value;
    };
    const auto pop = [&] {
        if (depth == 0) fits = false;
        return depth == 0 ? 0 : stack[--depth];
    };
    std::string text;
    std::size_t i = 0;
    while (i < pattern.size() && fits) {
        if (pattern[i] != '%') {
            text += pattern[i++];
            continue;
        }
        const char code = pattern[i + 1];
        i += 2;
        switch (code) {
        case '%':
            text += '%';
            break;
        case 'i':
            for (int& parameter : parameters) ++parameter;
            break;
        case 'p':
            push(parameters[pattern[i++] == '1' ? 0 : 1]);
            break;
        case '\'':
            push(pattern[i]);
            i += 2;
            break;
        case '{': {
            int value = 0;
            const auto [end, error] = std::from_chars(pattern.data() + i, pattern.data() + pattern.size(), value);
            if (error != std::errc{}) return std::nullopt;
            push(value);
            i = static_cast<std::size_t>(end - pattern.data()) + 1;
            break;
        }
        case 'd': {
            std::array<char, 12> digits{};
            const int value = pop();
            text.append(digits.data(), std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr);
            break;
        }
        case '+': case '-': case '<': case '>': case '=': {
            const int right = pop();
            const int left = pop();
            push(code == '+' ? left + right : code == '-' ? left - right : code == '<' ? left < right
                 : code == '>' ? left > right : left == right);
            break;
        }
        case 't':
            if (pop() == 0) i = past_branch(pattern, i, true);
            break;
        case 'e':
            // The branch taken ends here: the others are passed over.
            i = past_branch(pattern, i, false);
            break;
        default:  // %? and %;
            break;
        }
    }
    if (!fits) return std::nullopt;
    return text;
}

}  // namespace abacora
