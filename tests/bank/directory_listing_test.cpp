/*
 * Checks the wildcard match, then the directory listing as it appears on the screen, against a
 * disk held in memory. Each listing test puts its names on a fresh disk, calls list_directory once
 * and reads the rows back: the directory's path on row 1, the matches from row 2, then the free
 * space. Where nothing matches, the heading stays and an error is raised.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "bank/directory_listing.h"
#include "console/file_names.h"
#include "console/run_error.h"
#include "console/screen.h"
#include "testing/memory_file_system.h"
#include "tests/support/run_errors.h"

namespace abacora::testing {
namespace {

TEST(Pattern, MatchesWildcardsWithoutRegardToCase) {
    EXPECT_TRUE(matches_pattern("JUNE.DAT", "*.DAT"));
    EXPECT_TRUE(matches_pattern("june.dat", "*.DAT"));
    EXPECT_TRUE(matches_pattern("a.b.Dat", "*.DAT"));
    EXPECT_TRUE(matches_pattern(".DAT", "*.DAT"));
    EXPECT_TRUE(matches_pattern("AB.DAT", "?B.*"));
    EXPECT_FALSE(matches_pattern("JUNE.DAT.bak", "*.DAT"));
    EXPECT_FALSE(matches_pattern("JUNEDAT", "*.DAT"));
    // The question mark takes exactly one character: it uses up the B, and the pattern's own B
    // then meets the dot.
    EXPECT_FALSE(matches_pattern("B.DAT", "?B.*"));
}

struct Listing : ::testing::Test {
    MemoryFileSystem disk;
    Screen screen;

    void put(std::initializer_list<const char*> names) {
        for (const char* name : names) disk.put_file(name, "");
    }
    // A blank row gives an empty string: find_last_not_of returns npos, npos + 1 wraps to 0, and
    // erase(0) clears the text.
    std::string row(int r) {
        std::string text = screen.row_text(r);
        text.erase(text.find_last_not_of(' ') + 1);
        return text;
    }
};

TEST_F(Listing, FourFilesFillOneRowThenAnEmptyRowAndTheFreeSpace) {
    disk.set_free_bytes(362496);
    put({"D.DAT", "C.DAT", "B.DAT", "A.DAT"});
    list_directory(screen, disk, "*.DAT");
    EXPECT_EQ(row(1), "/home/user");
    // A short name takes 8 columns, the extension 4 and the gap 6, so four names need 72 columns.
    EXPECT_EQ(row(2), "A       .DAT      B       .DAT      C       .DAT      D       .DAT");
    EXPECT_EQ(row(3), "");
    EXPECT_EQ(row(4), " 362496 Bytes free");
    EXPECT_EQ(screen.cursor_row(), 5);
    EXPECT_EQ(screen.column(), 1);
}

TEST_F(Listing, AFifthFileStandsOnASecondRow) {
    put({"A.DAT", "B.DAT", "C.DAT", "D.DAT", "E.DAT"});
    list_directory(screen, disk, "*.DAT");
    EXPECT_EQ(row(3), "E       .DAT");
    EXPECT_EQ(row(4), " 1000000 Bytes free");
}

TEST_F(Listing, MatchesWithoutRegardToCaseInNameOrderWithDirectories) {
    put({"notes.txt", "may.dat", "JUNE.DAT", "April.Dat", "LONGERNAME.DAT"});
    disk.add_directory("OLD.DAT");
    disk.add_directory("backup");
    list_directory(screen, disk, "*.DAT");
    // In byte order OLD.DAT would come before may.dat, as capitals sort first. The ten letters of
    // LONGERNAME push the next name two columns on.
    EXPECT_EQ(row(2),
              "April   .Dat      JUNE    .DAT      LONGERNAME.DAT      may     .dat");
    EXPECT_EQ(row(3), "OLD     .DAT<DIR>");
}

TEST_F(Listing, NothingMatchingLeavesTheHeadingAndRaises53) {
    put({"notes.txt"});
    disk.set_directory("/srv/ledgers");
    EXPECT_EQ(error_of([&] { list_directory(screen, disk, "*.DAT"); }), err::file_not_found);
    EXPECT_EQ(row(1), "/srv/ledgers");
    EXPECT_EQ(row(2), "");
    EXPECT_EQ(screen.cursor_row(), 2);
}

TEST_F(Listing, ControlCharactersInANameShowAsQuestionMarks) {
    put({"a\nb.DAT"});
    list_directory(screen, disk, "*.DAT");
    EXPECT_EQ(row(2), "a?b     .DAT");
}

}  // namespace
}  // namespace abacora::testing
