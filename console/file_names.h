#pragma once
// How the program matches and orders the names of its data files: letters
// without regard to case, as its data files always were named.

#include <string_view>

namespace abacora {

bool same_ignoring_case(std::string_view a, std::string_view b);

// Whether a name matches a pattern of "*" and "?" wildcards, without regard
// to case.
bool matches_pattern(std::string_view name, std::string_view pattern);

// Names in the order a reader of a listing expects: letters without regard
// to case, the exact bytes only to settle a tie.
bool in_name_order(std::string_view a, std::string_view b);

}  // namespace abacora
