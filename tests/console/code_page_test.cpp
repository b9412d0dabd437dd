/*
 * Checks the translation between the codes held in screen cells, Unicode characters and UTF-8
 * text. A code goes out through glyph_of and utf8_of and comes back through character_of_utf8 and
 * code_of. Input that is not exactly one character, or has no place in the code page, gives
 * nullopt.
 */
#include <gtest/gtest.h>

#include <string>

#include "console/code_page.h"

namespace abacora {
namespace {

TEST(CodePage, CellsShowTheirCodePageGlyphs) {
    EXPECT_EQ(glyph_of('A'), U'A');
    EXPECT_EQ(glyph_of(' '), U' ');
    EXPECT_EQ(glyph_of(127), U'\u2302');  // house, not the control DEL
    EXPECT_EQ(glyph_of(0x82), U'\u00e9');
    EXPECT_EQ(glyph_of(0xB0), U'\u2591');
    EXPECT_EQ(glyph_of(0xC9), U'\u2554');
    EXPECT_EQ(glyph_of(0xE1), U'\u00df');
    EXPECT_EQ(glyph_of(0xFF), U'\u00a0');
    EXPECT_EQ(glyph_of(7), U'?');
}

TEST(CodePage, EveryCodeFromBlankUpTypedAsItsGlyphComesBack) {
    // Codes below 32 are left out because the way back can fail there: 7 shows as '?', which would
    // return as 63.
    for (int code = 32; code < 256; ++code) {
        const auto byte = static_cast<std::uint8_t>(code);
        const auto typed = character_of_utf8(utf8_of(glyph_of(byte)));
        ASSERT_TRUE(typed) << code;
        EXPECT_EQ(code_of(*typed), byte) << code;
    }
}

TEST(CodePage, CharactersOutsideTheCodePageAndControlsHaveNoCode) {
    EXPECT_EQ(code_of(U'\u20ac'), std::nullopt);
    EXPECT_EQ(code_of(U'\U0001F600'), std::nullopt);
    EXPECT_EQ(code_of(U'\x07'), std::nullopt);
    // Code 127 belongs to the house character, so DEL itself must not map to it.
    EXPECT_EQ(code_of(U'\x7f'), std::nullopt);
}

TEST(CodePage, OnlyOneWellFormedUtf8CharacterIsACharacter) {
    struct Case {
        std::string bytes;
        std::optional<char32_t> character;
    };
    const Case cases[] = {
        {"a", U'a'},
        {"\xc3\xbc", U'\u00fc'},
        {"\xe2\x82\xac", U'\u20ac'},
        {"\xf0\x9f\x98\x80", U'\U0001F600'},
        {"", std::nullopt},
        {"ab", std::nullopt},
        {"\xc3", std::nullopt},
        {"\xc0\xaf", std::nullopt},          // an overlong "/"
        {"\xed\xa0\x80", std::nullopt},      // a surrogate
        {"\xf4\x90\x80\x80", std::nullopt},  // beyond U+10FFFF
        {"\xbf", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(character_of_utf8(c.bytes), c.character) << c.bytes;
    // These four characters take one, two, three and four bytes in UTF-8.
    for (const char32_t c : {U'a', U'\u00fc', U'\u2554', U'\U0001F600'})
        EXPECT_EQ(character_of_utf8(utf8_of(c)), c);
}

}  // namespace
}  // namespace abacora
