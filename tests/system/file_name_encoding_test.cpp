// File names between code page 437 and the encodings of the locales: by
// their characters where both sides have them, by their bytes otherwise.

#include <gtest/gtest.h>

#include <stdlib.h>

#include <clocale>
#include <string>

#include "system/files/file_name_encoding.h"

namespace abacora {
namespace {

constexpr const char* utf8 = "UTF-8";
constexpr const char* latin1 = "ISO-8859-1";
constexpr const char* ascii = "ANSI_X3.4-1968";

struct NameCase {
    const char* codeset;
    std::string system_name;
    std::string program_name;
};

// Each system name lists as the program name.
const NameCase listed_cases[] = {
    {utf8, "JUNE.dat", "JUNE.dat"},
    {utf8, "\xc3\xbc.DAT", "\x81.DAT"},               // ü
    {utf8, "\xe2\x94\x9c\xe2\x95\x9d", "\xc3\xbc"},   // ├╝
    {utf8, "\xc3\x9f\xc3\xa9\xc2\xa3", "\xe1\x82\x9c"},  // ßé£
    {utf8, "\xff.DAT", "\xff.DAT"},                   // no UTF-8
    {utf8, "\xc3", "\xc3"},                           // a character cut short
    {utf8, "\xc0\xbc", "\xc0\xbc"},                   // an overlong "<"
    {utf8, "\xe2\x82\xac.DAT", "\xe2\x82\xac.DAT"},   // €, which the code page lacks
    {utf8, "\xe2\x8c\x82", "\xe2\x8c\x82"},           // ⌂, the screen's glyph for DEL only
    {utf8, "a\x7f\x01", "a\x7f\x01"},
    {latin1, "\xfc.DAT", "\x81.DAT"},                 // ü
    {latin1, "\xa4", "\xa4"},                         // ¤, which the code page lacks
    {ascii, "JUNE.DAT", "JUNE.DAT"},
    {ascii, "\xc3\xbc.DAT", "\xc3\xbc.DAT"},
    {ascii, "\xfc.DAT", "\xfc.DAT"},
};

TEST(FileNameEncoding, SystemNamesListByTheirCharactersElseByTheirBytes) {
    for (const NameCase& c : listed_cases) {
        FileNameEncoding names(c.codeset);
        EXPECT_EQ(names.program_name(c.system_name), c.program_name) << c.codeset << " " << c.system_name;
    }
}

// Each program name makes the system name for a new file.
const NameCase made_cases[] = {
    {utf8, "JUNE.DAT", "JUNE.DAT"},
    {utf8, "\xc3\xbc.DAT", "\x81.DAT"},
    {utf8, "\xe2\x94\x9c\xe2\x95\x9d", "\xc3\xbc"},
    {latin1, "\xfc.DAT", "\x81.DAT"},
    {latin1, "\xdf", "\xe1"},           // ß
    {latin1, "\xc3\x81", "\xc3\x81"},  // ├ is no Latin-1 character: the name goes by its bytes
    {ascii, "\x81.DAT", "\x81.DAT"},
};

TEST(FileNameEncoding, ProgramNamesMakeTheirCharactersElseTheirBytes) {
    for (const NameCase& c : made_cases) {
        FileNameEncoding names(c.codeset);
        EXPECT_EQ(names.system_name(c.program_name), c.system_name) << c.codeset << " " << c.program_name;
    }
}

TEST(FileNameEncoding, EveryCodeComesBackFromItsUtf8Name) {
    FileNameEncoding names(utf8);
    for (int code = 0; code < 256; ++code) {
        const std::string name(1, static_cast<char>(code));
        EXPECT_EQ(names.program_name(names.system_name(name)), name) << code;
    }
}

TEST(FileNameEncoding, AnUnknownCodesetLeavesNamesAsTheirBytes) {
    FileNameEncoding names("NO-SUCH-CODESET");
    EXPECT_EQ(names.program_name("\xc3\xbc"), "\xc3\xbc");
    EXPECT_EQ(names.system_name("\x81"), "\x81");
}

// The user's locale as the environment names it, whatever the process has
// set its own character type to since.
struct UserLocaleCase {
    const char* environment;
    const char* process;
    std::string listed;
};

TEST(FileNameEncoding, TheUserLocaleIsTheEnvironmentsNotTheProcesss) {
    const UserLocaleCase cases[] = {
        {"C.UTF-8", "C", "\x81"},
        {"C", "C.UTF-8", "\xc3\xbc"},
        {"xx_XX.UTF-8", "C.UTF-8", "\xc3\xbc"},  // not installed: the C locale
    };
    for (const UserLocaleCase& c : cases) {
        ASSERT_EQ(::setenv("LC_ALL", c.environment, 1), 0);
        ASSERT_NE(std::setlocale(LC_CTYPE, c.process), nullptr) << c.process;
        EXPECT_EQ(FileNameEncoding::of_user_locale().program_name("\xc3\xbc"), c.listed) << c.environment;
    }
    ::unsetenv("LC_ALL");
    std::setlocale(LC_CTYPE, "C");
}

}  // namespace
}  // namespace abacora
