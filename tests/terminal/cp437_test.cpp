/*
 * Checks the code page table in both directions: from a byte to its glyph, and from a glyph's
 * UTF-8 form back to the byte. The round trip relies on a small encoder written here, so the
 * decoder is not tested against itself.
 */
#include <gtest/gtest.h>

#include <string>

#include "console/terminal/cp437.h"

namespace abacora {
namespace {

// Encodes up to three bytes, enough for glyphs below U+10000: U+00E9 becomes C3 A9.
std::string utf8_of(wchar_t glyph) {
    const auto c = static_cast<char32_t>(glyph);
    std::string text;
    if (c < 0x80) {
        text += static_cast<char>(c);
    } else if (c < 0x800) {
        text += static_cast<char>(0xC0 | (c >> 6));
        text += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        text += static_cast<char>(0xE0 | (c >> 12));
        text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
    }
    return text;
}

TEST(Cp437, CellsShowTheirCodePageGlyphs) {
    const Cp437 code_page;
    EXPECT_EQ(code_page.glyph('A'), L'A');
    EXPECT_EQ(code_page.glyph(' '), L' ');
    EXPECT_EQ(code_page.glyph(127), L'\u2302');  // house, not the control DEL
    EXPECT_EQ(code_page.glyph(0x82), L'\u00e9');
    EXPECT_EQ(code_page.glyph(0xB0), L'\u2591');
    EXPECT_EQ(code_page.glyph(0xC9), L'\u2554');
    EXPECT_EQ(code_page.glyph(0xE1), L'\u00df');
    EXPECT_EQ(code_page.glyph(0xFF), L'\u00a0');
}

TEST(Cp437, EveryUpperCodeTypedAsItsGlyphComesBack) {
    const Cp437 code_page;
    // The counter is an int because a std::uint8_t would wrap from 255 to 0 and never end the
    // loop.
    for (int code = 128; code < 256; ++code) {
        const auto byte = static_cast<std::uint8_t>(code);
        EXPECT_EQ(code_page.from_utf8(utf8_of(code_page.glyph(byte))), byte) << code;
    }
}

TEST(Cp437, CharactersOutsideTheCodePageHaveNoCode) {
    const Cp437 code_page;
    EXPECT_EQ(code_page.from_utf8("\u20ac"), std::nullopt);
    // A lead byte without its continuation byte.
    EXPECT_EQ(code_page.from_utf8("\xc3"), std::nullopt);
}

}  // namespace
}  // namespace abacora
