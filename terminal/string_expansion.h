#pragma once
// Parameterised strings expanded by the program itself where they use only
// the common part of terminfo's language: text, %%, a leading %i, %p1 and
// %p2, %{n}, %'c', %d, %+ %-, the comparisons %< %> %= and the choices %?
// %t %e %;. That covers the cursor's moves, the scrolling region and the colours
// of most terminal types; terminfo's interpreter, which takes several
// thousand instructions a string, expands the rest.

#include <optional>
#include <string>
#include <string_view>

namespace abacora {

// The bytes of `pattern` with the parameters put in, exactly as terminfo's
// interpreter gives them; none for a string it does not cover or that has
// padding.
std::optional<std::string> expanded_directly(std::string_view pattern, int first, int second);

}  // namespace abacora
