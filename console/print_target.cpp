/*
 * Lays out items on an 80-column line through column() and send() alone. Numbers and integers
 * become text and pass through text(), which may break the line first; masked items skip that
 * step. The column is asked for again after sending, since a character can wrap the line.
 */
#include "console/print_target.h"

#include <array>

#include "console/number_forms.h"

namespace abacora {

namespace {

constexpr std::array<int, 5> zone_starts{1, 15, 29, 43, 57};
constexpr int last_zone_start = 57;
constexpr std::uint8_t blank = ' ';

}  // namespace

void PrintTarget::send_all(std::string_view s) {
    for (char c : s) send(static_cast<std::uint8_t>(c));
}

void PrintTarget::finish(End end) {
    if (end == End::line) {
        line_end();
    } else if (end == End::zone) {
        const int c = column();
        // Stays 81 when no zone start lies ahead, which forces a line end: column 20 moves to 29,
        // column 57 ends the line.
        int next = width + 1;
        for (int start : zone_starts)
            if (start > c) {
                next = start;
                break;
            }
        if (next <= last_zone_start)
            while (column() < next) send(blank);
        else
            line_end();
    }
}

void PrintTarget::text(std::string_view s, End end) {
    const int left = column() > width ? 0 : width - column() + 1;
    // At column 1 a break would gain no room, so an overlong text starts right there.
    if (!s.empty() && static_cast<int>(s.size()) > left && column() != 1) line_end();
    send_all(s);
    finish(end);
}

void PrintTarget::number(float value, End end) { text(free_format(value), end); }

void PrintTarget::integer(long value, End end) { text(integer_text(value), end); }

void PrintTarget::masked(std::string_view mask, float value, End end) {
    send_all(mask_text(mask, value));
    finish(end);
}

void PrintTarget::masked(std::string_view mask, double value, End end) {
    send_all(mask_text(mask, value));
    finish(end);
}

void PrintTarget::tab(int n) {
    // Wraps n into 1 to 80: 85 becomes 5, 80 stays 80, and anything below 1 becomes 1.
    const int target = (n < 1 ? 0 : (n - 1) % width) + 1;
    if (column() > target) {
        line_end();
    }
    while (column() < target) send(blank);
}

void PrintTarget::blanks(int n) {
    const int count = n < 0 ? 0 : n % width;
    for (int i = 0; i < count; ++i) send(blank);
}

}  // namespace abacora
