// The data files' names on a real disk: listed as the program's, and a
// listed name typed back reaches the very file listed, whatever its bytes.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "bank/data_files.h"
#include "system/files/posix_file_system.h"
#include "tests/support/named_files.h"
#include "tests/support/temp_directory.h"

namespace abacora {
namespace {

namespace fs = std::filesystem;
using FileNames = testing::InTempDirectory;
using testing::read_file;
using testing::save;

constexpr const char* utf8 = "UTF-8";
constexpr const char* latin1 = "ISO-8859-1";
constexpr const char* ascii = "ANSI_X3.4-1968";

// Each case of a table starts in an empty directory.
void empty(const fs::path& directory) {
    for (const fs::directory_entry& entry : fs::directory_iterator(directory)) fs::remove_all(entry.path());
}

std::set<std::string> listed_names(FileSystem& disk) {
    std::set<std::string> names;
    for (const FileSystem::Entry& entry : disk.entries()) names.insert(entry.name);
    return names;
}

struct NameCase {
    const char* codeset;
    std::string on_disk;
    std::string listed;
};

TEST_F(FileNames, AFileListsUnderItsNameAndThatNameReadsAndReplacesIt) {
    const NameCase cases[] = {
        {utf8, "\xc3\xbc.DAT", "\x81.DAT"},                 // ü
        {utf8, "\xff.DAT", "\xff.DAT"},                     // no UTF-8
        {utf8, "\xe2\x82\xac.DAT", "\xe2\x82\xac.DAT"},     // €, which the code page lacks
        {latin1, "\xfc.DAT", "\x81.DAT"},                   // ü
        {ascii, "\xc3\xbc.DAT", "\xc3\xbc.DAT"},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(std::string(c.codeset) + " " + c.on_disk);
        empty(directory);
        PosixFileSystem disk("", FileNameEncoding(c.codeset));
        put(c.on_disk, "old");
        EXPECT_EQ(listed_names(disk), std::set<std::string>{c.listed});
        EXPECT_EQ(read_file(disk, c.listed), "old");
        save(disk, c.listed, "new");
        EXPECT_EQ(names(), std::set<std::string>{c.on_disk});
        EXPECT_EQ(contents(c.on_disk), "new");
    }
}

TEST_F(FileNames, ANewFileIsNamedByItsCharactersInTheEncoding) {
    const NameCase cases[] = {
        {utf8, "\xc3\xbc.DAT", "\x81.DAT"},
        {latin1, "\xfc.DAT", "\x81.DAT"},
        {latin1, "\xc3.DAT", "\xc3.DAT"},  // ├ is no Latin-1 character: its byte as it is
        {ascii, "\x81.DAT", "\x81.DAT"},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(std::string(c.codeset) + " " + c.listed);
        empty(directory);
        PosixFileSystem disk("", FileNameEncoding(c.codeset));
        save(disk, c.listed, "x");
        EXPECT_EQ(names(), std::set<std::string>{c.on_disk});
        EXPECT_EQ(listed_names(disk), std::set<std::string>{c.listed});
    }
}

// A lone byte of 128 and above is no UTF-8, so such a file lists by its
// byte: under the same code as the accented letter's proper UTF-8 name.
// The name then stands for the proper one.
TEST_F(FileNames, OfTwoFilesListedAlikeTheNamesOwnCharactersAreTaken) {
    PosixFileSystem disk("", FileNameEncoding(utf8));
    const std::string codes = "\x81\x82\x84\x94\x9a";  // üéäöÜ
    for (const char code : codes) {
        const std::string name = std::string(1, code) + ".DAT";
        put(FileNameEncoding(utf8).system_name(name), "proper");
        put(name, "stray");
    }
    for (const char code : codes) {
        const std::string name = std::string(1, code) + ".DAT";
        SCOPED_TRACE(static_cast<int>(static_cast<unsigned char>(code)));
        EXPECT_EQ(read_file(disk, name), "proper");
        save(disk, name, "new");
        EXPECT_EQ(contents(FileNameEncoding(utf8).system_name(name)), "new");
        EXPECT_EQ(contents(name), "stray");
    }
}

TEST_F(FileNames, TheSlotFindsANameThatDiffersOnlyInTheCaseOfItsAsciiLetters) {
    PosixFileSystem disk("", FileNameEncoding(utf8));
    put("\xc3\xbc" "bersicht.dat", "\"C\",5\r\n");  // übersicht.dat
    DataFiles files(disk);
    files.open_for_reading("\x81" "BERSICHT.DAT");
    EXPECT_EQ(files.read_text_item(), "C");
    files.close_all();
}

TEST_F(FileNames, TheCurrentDirectoryIsShownByItsCharacters) {
    fs::create_directory("\xc3\xbc");
    fs::current_path("\xc3\xbc");
    PosixFileSystem disk("", FileNameEncoding(utf8));
    EXPECT_EQ(disk.current_directory(), directory.string() + "/\x81");
}

}  // namespace
}  // namespace abacora
