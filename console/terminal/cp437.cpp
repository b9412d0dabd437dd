#include "console/terminal/cp437.h"

namespace abacora {

namespace {

constexpr const char* code_page = "CP437";
const iconv_t no_converter = reinterpret_cast<iconv_t>(-1);
constexpr wchar_t unknown_glyph = L'?';
// iconv reads code 127 as the control character DEL; on the screen it is
// the house glyph.
constexpr std::uint8_t house_code = 127;
constexpr wchar_t house_glyph = L'\u2302';

// Runs one conversion of `in` into `out`; the bytes written, or none when
// the input is incomplete or has no counterpart.
std::optional<std::size_t> convert(iconv_t converter, std::string_view in, char* out,
                                   std::size_t room) {
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    char* in_at = const_cast<char*>(in.data());
    std::size_t in_left = in.size();
    char* out_at = out;
    std::size_t out_left = room;
    if (iconv(converter, &in_at, &in_left, &out_at, &out_left) == static_cast<std::size_t>(-1) ||
        in_left != 0)
        return std::nullopt;
    return room - out_left;
}

}  // namespace

Cp437::Cp437() : from_utf8_(iconv_open(code_page, "UTF-8")) {
    glyphs_.fill(unknown_glyph);
    const iconv_t to_wide = iconv_open("WCHAR_T", code_page);
    if (to_wide == no_converter) return;
    for (int code = ' '; code < 256; ++code) {
        const char byte = static_cast<char>(code);
        wchar_t wide = 0;
        if (convert(to_wide, {&byte, 1}, reinterpret_cast<char*>(&wide), sizeof wide) ==
            sizeof wide)
            glyphs_[code] = wide;
    }
    glyphs_[house_code] = house_glyph;
    iconv_close(to_wide);
}

Cp437::~Cp437() {
    if (from_utf8_ != no_converter) iconv_close(from_utf8_);
}

std::optional<std::uint8_t> Cp437::from_utf8(std::string_view character) const {
    if (from_utf8_ == no_converter) return std::nullopt;
    char code = 0;
    if (convert(from_utf8_, character, &code, 1) != 1) return std::nullopt;
    return static_cast<std::uint8_t>(code);
}

}  // namespace abacora
