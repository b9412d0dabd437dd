#pragma once
// File names between the program's characters, code page 437, and the
// bytes that the file system holds, which are in the encoding of the user's
// locale. A name goes over by its characters where it can; where it
// cannot, it goes by its bytes as they are, so that every name the program
// meets is still a name it can show and give back.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace abacora {

class FileNameEncoding {
public:
    // The codeset of the character type that the user's environment names
    // (LC_ALL, LC_CTYPE, LANG), read afresh rather than taken from the
    // process's own locale. ASCII when the locale named is not installed,
    // as the C library then falls back to the C locale. It is read at the
    // first name, not at once: reading it (the locale and its aliases) took
    // 7 % of the start-up's instructions, and the title needs no file name.
    static FileNameEncoding of_user_locale();

    // A codeset as the C library names it: "UTF-8", "ISO-8859-1",
    // "ANSI_X3.4-1968" (ASCII, the C locale's).
    explicit FileNameEncoding(std::string codeset);

    // The program's name for a name of the file system: its characters in
    // code page 437; its bytes when it is not valid in the codeset or holds
    // a character that the code page lacks.
    std::string program_name(std::string_view system_name);

    // The file system's name for a new file of the program's name: its
    // characters in the codeset; its bytes when the codeset lacks one.
    std::string system_name(std::string_view program_name);

private:
    FileNameEncoding() = default;

    // One direction of the C library's converter, opened when first needed.
    class Converter {
    public:
        Converter(std::string to, std::string from);
        // The bytes converted whole and exactly; none when any of them does
        // not convert, or the converter cannot be had.
        std::optional<std::string> convert(std::string_view bytes);

    private:
        struct Closer {
            void operator()(void* descriptor) const;
        };
        void* descriptor();

        std::string to_;
        std::string from_;
        std::unique_ptr<void, Closer> descriptor_;
        bool unavailable_ = false;
    };

    // A codeset and its two converters.
    struct Codeset {
        explicit Codeset(const std::string& name);
        bool is_utf8;
        Converter to_utf8;
        Converter from_utf8;
    };

    // The codeset, the user's locale's read now when it was not named.
    Codeset& codeset();
    std::optional<std::string> utf8_of_system_name(std::string_view system_name);
    std::optional<std::string> system_name_of_utf8(std::string_view utf8_name);

    std::optional<Codeset> codeset_;
};

}  // namespace abacora
