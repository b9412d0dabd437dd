#pragma once
// The screen's character set, code page 437, beside the terminal's UTF-8.
// Both directions come from the C library's iconv, so no table of glyphs is
// kept here.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include <iconv.h>

namespace abacora {

class Cp437 {
public:
    Cp437();
    ~Cp437();
    Cp437(const Cp437&) = delete;
    Cp437& operator=(const Cp437&) = delete;

    // The Unicode glyph that shows a cell's code; '?' where the C library
    // has no code page 437 converter.
    wchar_t glyph(std::uint8_t code) const { return glyphs_[code]; }
    // The code of one whole UTF-8 character typed at the terminal; none for
    // a character that code page 437 lacks.
    std::optional<std::uint8_t> from_utf8(std::string_view character) const;

private:
    std::array<wchar_t, 256> glyphs_{};
    iconv_t from_utf8_;
};

}  // namespace abacora
