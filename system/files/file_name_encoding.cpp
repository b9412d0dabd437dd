#include "system/files/file_name_encoding.h"

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

#include <cstdint>
#include <utility>

#include "console/code_page.h"

namespace abacora {

namespace {

constexpr const char* utf8 = "UTF-8";
constexpr const char* ascii = "ANSI_X3.4-1968";
constexpr std::size_t longest_utf8_character = 4;
// The most bytes that a byte of a name becomes either way: a character of
// the code page takes at most 3 bytes in UTF-8 and at most 4 in a locale's
// codeset, and a name that grows more holds characters that the code page
// lacks, so it goes by its bytes anyway.
constexpr std::size_t widest_growth = 4;
constexpr char32_t first_beyond_ascii = 0x80;
constexpr std::uint8_t delete_code = 127;

const auto no_converter = reinterpret_cast<iconv_t>(-1);

// A name's characters in UTF-8: below 128 the code page is ASCII, above it
// every code has a character of its own.
std::string utf8_of_program_name(std::string_view name) {
    std::string bytes;
    for (const char c : name) bytes += utf8_of(code_page_437_as_converted[static_cast<std::uint8_t>(c)]);
    return bytes;
}

// The code of a character in a name: the table's own characters only. The
// house that the screen shows for 127 is no name's character; a name's 127
// is the byte 127 of ASCII.
std::optional<char> code_in_name(char32_t character) {
    if (character < first_beyond_ascii) return static_cast<char>(character);
    if (character == glyph_of(delete_code)) return std::nullopt;
    const std::optional<std::uint8_t> code = code_of(character);
    if (!code) return std::nullopt;
    return static_cast<char>(*code);
}

// The first character of well-formed UTF-8 and its length; UTF-8 is made
// so that no character's bytes begin another's.
std::optional<std::pair<char32_t, std::size_t>> first_utf8_character(std::string_view bytes) {
    for (std::size_t length = 1; length <= longest_utf8_character && length <= bytes.size(); ++length)
        if (const std::optional<char32_t> c = character_of_utf8(bytes.substr(0, length))) return std::pair{*c, length};
    return std::nullopt;
}

std::optional<std::string> program_name_of_utf8(std::string_view bytes) {
    std::string name;
    while (!bytes.empty()) {
        const auto character = first_utf8_character(bytes);
        if (!character) return std::nullopt;
        const std::optional<char> code = code_in_name(character->first);
        if (!code) return std::nullopt;
        name += *code;
        bytes.remove_prefix(character->second);
    }
    return name;
}

std::string codeset_of_user_locale() {
    const locale_t user = ::newlocale(LC_CTYPE_MASK, "", locale_t{});
    if (user == locale_t{}) return ascii;
    std::string codeset = ::nl_langinfo_l(CODESET, user);
    ::freelocale(user);
    return codeset;
}

}  // namespace

FileNameEncoding FileNameEncoding::of_user_locale() { return FileNameEncoding(); }

FileNameEncoding::FileNameEncoding(std::string codeset) : codeset_(std::in_place, codeset) {}

FileNameEncoding::Codeset::Codeset(const std::string& name)
    : is_utf8(name == utf8), to_utf8(utf8, name), from_utf8(name, utf8) {}

FileNameEncoding::Codeset& FileNameEncoding::codeset() {
    if (!codeset_) codeset_.emplace(codeset_of_user_locale());
    return *codeset_;
}

std::string FileNameEncoding::program_name(std::string_view system_name) {
    const std::optional<std::string> characters = utf8_of_system_name(system_name);
    if (!characters) return std::string(system_name);
    return program_name_of_utf8(*characters).value_or(std::string(system_name));
}

std::string FileNameEncoding::system_name(std::string_view program_name) {
    return system_name_of_utf8(utf8_of_program_name(program_name)).value_or(std::string(program_name));
}

std::optional<std::string> FileNameEncoding::utf8_of_system_name(std::string_view system_name) {
    Codeset& names = codeset();
    if (names.is_utf8) return std::string(system_name);
    return names.to_utf8.convert(system_name);
}

std::optional<std::string> FileNameEncoding::system_name_of_utf8(std::string_view utf8_name) {
    Codeset& names = codeset();
    if (names.is_utf8) return std::string(utf8_name);
    return names.from_utf8.convert(utf8_name);
}

FileNameEncoding::Converter::Converter(std::string to, std::string from)
    : to_(std::move(to)), from_(std::move(from)) {}

void FileNameEncoding::Converter::Closer::operator()(void* descriptor) const {
    ::iconv_close(static_cast<iconv_t>(descriptor));
}

void* FileNameEncoding::Converter::descriptor() {
    if (!descriptor_ && !unavailable_) {
        const iconv_t opened = ::iconv_open(to_.c_str(), from_.c_str());
        if (opened == no_converter)
            unavailable_ = true;
        else
            descriptor_.reset(opened);
    }
    return descriptor_.get();
}

// A name starts in the converter's initial state, whatever the last one
// left. A count of characters converted only approximately fails the name
// as a character that does not convert at all does.
std::optional<std::string> FileNameEncoding::Converter::convert(std::string_view bytes) {
    const auto converter = static_cast<iconv_t>(descriptor());
    if (converter == nullptr) return std::nullopt;
    ::iconv(converter, nullptr, nullptr, nullptr, nullptr);
    std::string in(bytes);
    char* in_at = in.data();
    std::size_t in_left = in.size();
    std::string out(in.size() * widest_growth, '\0');
    char* out_at = out.data();
    std::size_t out_left = out.size();
    if (::iconv(converter, &in_at, &in_left, &out_at, &out_left) != 0) return std::nullopt;
    out.resize(out.size() - out_left);
    return out;
}

}  // namespace abacora
