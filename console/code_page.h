#pragma once
// The screen's character set, code page 437, beside Unicode: how a cell's
// code is shown on a terminal, and which code a typed character or a
// character of a file name is.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace abacora {

// The Unicode character of every code as the C library converts it, made at
// build time from its converter (console/tables/).
extern const std::array<char32_t, 256> code_page_437_as_converted;

// The character that shows a code on the screen: the code page's glyph;
// the house for 127, which converts as the control DEL; "?" for the other
// control codes, which the program never shows.
char32_t glyph_of(std::uint8_t code);

// The code of a character; none for a control character or one that the
// code page lacks.
std::optional<std::uint8_t> code_of(char32_t character);

// UTF-8, the encoding of the terminal: one character's bytes, and the one
// character that bytes hold (none unless they are exactly one well-formed
// character).
std::string utf8_of(char32_t character);
std::optional<char32_t> character_of_utf8(std::string_view bytes);

}  // namespace abacora
