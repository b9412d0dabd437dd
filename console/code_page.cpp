/*
 * Translates between one-byte screen codes, Unicode characters and UTF-8 bytes. glyph_of and
 * code_of share one table and both treat 127 apart from it, so they agree on the house. The
 * functions chain: character_of_utf8 yields what code_of takes, and glyph_of yields what utf8_of
 * takes.
 */
#include "console/code_page.h"

namespace abacora {

namespace {

constexpr std::uint8_t first_printable = 32;
constexpr std::uint8_t delete_code = 127;
constexpr char32_t house = U'\u2302';
constexpr char32_t unknown = U'?';

constexpr char32_t largest_character = 0x10FFFF;
constexpr char32_t first_surrogate = 0xD800;
constexpr char32_t last_surrogate = 0xDFFF;

bool is_continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

char32_t glyph_of(std::uint8_t code) {
    if (code == delete_code) return house;
    if (code < first_printable) return unknown;
    return code_page_437_as_converted[code];
}

std::optional<std::uint8_t> code_of(char32_t character) {
    if (character == house) return delete_code;
    // Codes below 32 can never match. The counter is an int because a std::uint8_t could not reach
    // 256 to end the loop.
    for (int code = first_printable; code < 256; ++code)
        if (code != delete_code && code_page_437_as_converted[code] == character)
            return static_cast<std::uint8_t>(code);
    return std::nullopt;
}

std::string utf8_of(char32_t c) {
    std::string bytes;
    if (c < 0x80) {
        bytes += static_cast<char>(c);
    } else if (c < 0x800) {
        // U+00E9 splits into 3 and the low six bits 0x29, giving the bytes C3 A9.
        bytes += static_cast<char>(0xC0 | (c >> 6));
        bytes += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        bytes += static_cast<char>(0xE0 | (c >> 12));
        bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        bytes += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        bytes += static_cast<char>(0xF0 | (c >> 18));
        bytes += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        bytes += static_cast<char>(0x80 | (c & 0x3F));
    }
    return bytes;
}

// Well-formed only: the shortest form, no surrogate, nothing beyond
// U+10FFFF.
std::optional<char32_t> character_of_utf8(std::string_view bytes) {
    if (bytes.empty()) return std::nullopt;
    const auto lead = static_cast<unsigned char>(bytes[0]);
    std::size_t length = 0;
    char32_t c = 0;
    if (lead < 0x80) {
        length = 1;
        c = lead;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        // C0 and C1 are no leads, as they could only begin an overlong form of a character below
        // 0x80.
        length = 2;
        c = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        c = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        c = lead & 0x07;
    } else {
        return std::nullopt;
    }
    // Refuses both a cut-off character and one with bytes after it, and keeps the loop below
    // within the bytes.
    if (bytes.size() != length) return std::nullopt;
    for (std::size_t i = 1; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (!is_continuation(byte)) return std::nullopt;
        c = c << 6 | (byte & 0x3F);
    }
    // Indexed by length: the smallest character that needs that many bytes. E0 80 AF decodes to
    // 0x2F, below 0x800, and is refused.
    static constexpr char32_t shortest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < shortest[length] || c > largest_character || (c >= first_surrogate && c <= last_surrogate))
        return std::nullopt;
    return c;
}

}  // namespace abacora
