/*
 * Compares, matches and orders names through one shared fold of a to z into capitals, so that all
 * three agree on which letters are equal.
 */
#include "console/file_names.h"

#include <algorithm>

namespace abacora {

namespace {

char folded(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

bool same_ignoring_case(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return folded(x) == folded(y); });
}

bool matches_pattern(std::string_view name, std::string_view pattern) {
    if (pattern.empty()) return name.empty();
    if (pattern.front() == '*') {
        // The star may stand for nothing or for the whole rest of the name, so the empty remainder
        // is tried too: "A*" matches "a".
        for (std::size_t skip = 0; skip <= name.size(); ++skip)
            if (matches_pattern(name.substr(skip), pattern.substr(1))) return true;
        return false;
    }
    if (name.empty()) return false;
    if (pattern.front() != '?' && folded(name.front()) != folded(pattern.front())) return false;
    return matches_pattern(name.substr(1), pattern.substr(1));
}

bool in_name_order(std::string_view a, std::string_view b) {
    const bool before = std::lexicographical_compare(
        a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) { return folded(x) < folded(y); });
    // Only names that differ in nothing but case reach the byte comparison, which puts "A" before
    // "a".
    if (before || !same_ignoring_case(a, b)) return before;
    return a < b;
}

}  // namespace abacora
