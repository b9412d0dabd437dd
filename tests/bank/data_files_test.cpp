/*
 * Checks how DataFiles writes and reads pairs of a text and a number, by comparing exact bytes on
 * an in-memory disk, the items read back and the run error codes raised. The slot holds one file
 * at a time and has to be opened for the direction in which it is used. Written lines wait in the
 * slot until close_all puts them on the disk, while abandon drops them, and the tests of failures
 * rely on that order. Later tests cover finding names in another case and the limits on item and
 * file length.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "bank/data_files.h"
#include "testing/memory_file_system.h"
#include "console/run_error.h"
#include "tests/support/run_errors.h"

namespace abacora::testing {
namespace {

struct Slot : ::testing::Test {
    // Declared before files, because members are initialised in this order and files is built from
    // the disk.
    MemoryFileSystem disk;
    DataFiles files{disk};

    // The lines callback runs between open and close, and the bytes are fetched after the close
    // because the disk has nothing new before it. A missing file gives "<no file>", which differs
    // from an empty one.
    std::string saved(const std::string& name, auto&& lines) {
        files.open_for_writing(name);
        lines();
        files.close_all();
        return disk.file(name).value_or("<no file>");
    }
};

TEST_F(Slot, WritesEachLineAsQuotedTextCommaFileFormAndCrLf) {
    const std::string bytes = saved("JUNE.DAT", [&] {
        files.write_line("", 0);
        files.write_line("C", 900);
        files.write_line("417", 250.75f);
        files.write_line("rent, june", -5);
        files.write_line("123456789012", 1234.5f);
        files.write_line("big", 1234567.75f);
        files.write_line("half", 0.5f);
    });
    // Whole numbers carry no decimal point and 0.5 loses its leading zero. 1234567.75 is written
    // with eight digits, as 1234567.8.
    EXPECT_EQ(bytes,
              "\"\",0\r\n\"C\",900\r\n\"417\",250.75\r\n\"rent, june\",-5\r\n"
              "\"123456789012\",1234.5\r\n\"big\",1234567.8\r\n\"half\",.5\r\n");
}

TEST_F(Slot, ReadsBackWhatItWrote) {
    saved("A.DAT", [&] {
        files.write_line("rent, june", -5);
        files.write_line("123456789012", 1234.5f);
        files.write_line("big", 1234567.75f);
    });
    files.open_for_reading("A.DAT");
    EXPECT_EQ(files.read_text_item(), "rent, june");
    EXPECT_EQ(files.read_number_item(), -5.0f);
    EXPECT_EQ(files.read_text_item(), "123456789012");
    EXPECT_EQ(files.read_number_item(), 1234.5f);
    EXPECT_FALSE(files.at_end());
    EXPECT_EQ(files.read_text_item(), "big");
    // The file says 1234567.8, but singles of this size lie 0.125 apart, and 1234567.75 is the
    // nearest to it, so the rounding in the file loses nothing.
    EXPECT_EQ(files.read_number_item(), 1234567.75f) << "the amount as it was held";
    EXPECT_TRUE(files.at_end());
    // Reading past the end raises an error for either kind of item but does not close the slot;
    // otherwise the at_end below would raise an error too.
    EXPECT_EQ(error_of([&] { files.read_text_item(); }), err::input_past_end);
    EXPECT_EQ(error_of([&] { files.read_number_item(); }), err::input_past_end);
    EXPECT_TRUE(files.at_end()) << "the slot stays open after reading past the end";
}

struct ReadCase {
    const char* name;
    const char* bytes;
    // Must be as long as numbers, since the test runs over texts and uses the same index for both.
    std::vector<std::string> texts;  // one text item and one number item each
    std::vector<float> numbers;
};

// A case shows as its name in the test's listing.
void PrintTo(const ReadCase& c, std::ostream* out) { *out << c.name; }

// Joins the fixture to the parameter, so each case has a disk and a slot of its own.
class ItemRules : public Slot, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ItemRules, ReadTextAndNumberPairsToTheEnd) {
    const ReadCase& c = GetParam();
    disk.put_file("X.DAT", c.bytes);
    files.open_for_reading("X.DAT");
    for (std::size_t k = 0; k < c.texts.size(); ++k) {
        // An early end stops the case here, before the reads could raise input_past_end.
        ASSERT_FALSE(files.at_end()) << "pair " << k;
        EXPECT_EQ(files.read_text_item(), c.texts[k]) << "pair " << k;
        EXPECT_EQ(files.read_number_item(), c.numbers[k]) << "pair " << k;
    }
    // True straight after the last number, so reading that number must also have taken its line
    // end.
    EXPECT_TRUE(files.at_end());
}

// The last argument turns a case's name into part of the test's name, so names must be unique and
// hold letters, digits or underscores alone.
INSTANTIATE_TEST_SUITE_P(
    DataFiles, ItemRules,
    ::testing::Values(
        // A byte 26 ends the file, whatever follows it.
        ReadCase{"ByteTwentySixEndsTheFile", "\"a\",1\r\n\x1a\"b\",2\r\n", {"a"}, {1}},
        ReadCase{"ByteTwentySixAfterTheNumber", "\"a\",1\x1a", {"a"}, {1}},
        // Unquoted: up to a comma or 13, blanks around dropped, line feeds
        // inside dropped.
        ReadCase{"UnquotedDropsBlanksAroundAndLineFeeds", "  ab c  ,  7 \r\nx\ny,8", {"ab c", "xy"}, {7, 8}},
        // Quoted: commas, blanks and line ends belong to the text.
        ReadCase{"QuotedKeepsCommasBlanksAndLineEnds", "\" a,\r\nb \",3\r\n", {" a,\r\nb "}, {3}},
        // A 13 without its 10, and a last line without a line end.
        ReadCase{"CarriageReturnAloneAndNoLastLineEnd", "\"a\",1\r\"b\",2", {"a", "b"}, {1, 2}},
        // Text after the number within its bytes is ignored.
        ReadCase{"TextAfterTheNumberIgnored", "\"a\",12abc\r\n", {"a"}, {12}},
        ReadCase{"EmptyTextAndZero", "\"\",0\r\n", {""}, {0}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(Slot, AQuoteInsideAReferenceDisturbsTheItemsAfterIt) {
    disk.put_file("X.DAT", "\"ab\"cd\",5\r\n");
    files.open_for_reading("X.DAT");
    // The second quote ends the text at "ab". The number item then takes cd" up to the comma,
    // which has no digits and reads as 0, and the 5 meant as the amount becomes the next text,
    // leaving no number after it.
    EXPECT_EQ(files.read_text_item(), "ab");
    EXPECT_EQ(files.read_number_item(), 0.0f);
    EXPECT_EQ(files.read_text_item(), "5");
    EXPECT_EQ(error_of([&] { files.read_number_item(); }), err::input_past_end);
}

TEST_F(Slot, QuotedTextWithoutItsClosingQuoteRunsToTheEnd) {
    disk.put_file("X.DAT", "\"abc,1\r\n");
    files.open_for_reading("X.DAT");
    // The comma and the line end are inside the open quotes, so they join the text and no number
    // item remains.
    EXPECT_EQ(files.read_text_item(), "abc,1\r\n");
    EXPECT_TRUE(files.at_end());
}

TEST_F(Slot, AnItemKeepsAtMost32767CharactersAndTheItemsAfterItReadAsEver) {
    const std::string longest(32767, 'a');
    // Three items are over the limit: a quoted text by two characters, a number of 40001 digits
    // and an unquoted text by two. The surplus has to be skipped up to the item's own end, or the
    // next item would begin with it.
    disk.put_file("X.DAT", "\"" + longest + "bc\"," + std::string(40000, '0') + "7\r\n" + longest +
                               "yz,8\r\n\"next\",9\r\n");
    files.open_for_reading("X.DAT");
    EXPECT_EQ(files.read_text_item(), longest);
    // The first 32767 digits are all zeros; the 7 lies beyond them.
    EXPECT_EQ(files.read_number_item(), 0.0f) << "digits beyond the longest text do not count";
    EXPECT_EQ(files.read_text_item(), longest);
    EXPECT_EQ(files.read_number_item(), 8.0f);
    EXPECT_EQ(files.read_text_item(), "next");
    EXPECT_EQ(files.read_number_item(), 9.0f);
    EXPECT_TRUE(files.at_end());
}

TEST_F(Slot, NumberBeyondTheSingleRangeOverflows) {
    disk.put_file("X.DAT", "1E39\r\n");
    files.open_for_reading("X.DAT");
    // The largest single is about 3.4E38, so 1E39 raises an error and does not become an infinity.
    EXPECT_EQ(error_of([&] { files.read_number_item(); }), err::overflow);
}

TEST_F(Slot, ModeAndOpenErrors) {
    // On a closed slot reading, writing and at_end all give the same error; once a file is open,
    // use in the wrong direction gives bad_file_mode instead.
    EXPECT_EQ(error_of([&] { files.at_end(); }), err::bad_file_name_or_number);
    EXPECT_EQ(error_of([&] { files.read_text_item(); }), err::bad_file_name_or_number);
    EXPECT_EQ(error_of([&] { files.write_line("a", 1); }), err::bad_file_name_or_number);
    EXPECT_EQ(error_of([&] { files.open_for_reading(""); }), err::bad_file_name_or_number);
    EXPECT_EQ(error_of([&] { files.open_for_reading("NONE.DAT"); }), err::file_not_found);

    // A failed open leaves the slot closed.
    files.open_for_writing("W.DAT");
    EXPECT_EQ(error_of([&] { files.at_end(); }), err::bad_file_mode);
    EXPECT_EQ(error_of([&] { files.read_number_item(); }), err::bad_file_mode);
    // The slot is busy whatever the name, so another file is refused just as the same one is.
    EXPECT_EQ(error_of([&] { files.open_for_writing("V.DAT"); }), err::file_already_open);
    EXPECT_EQ(error_of([&] { files.open_for_reading("W.DAT"); }), err::file_already_open);
    files.close_all();

    // The close created W.DAT although no line was written, so it opens and is at its end at once.
    files.open_for_reading("W.DAT");
    EXPECT_TRUE(files.at_end());
    EXPECT_EQ(error_of([&] { files.write_line("a", 1); }), err::bad_file_mode);
}

TEST_F(Slot, NothingReachesTheFileBeforeTheClose) {
    disk.put_file("OLD.DAT", "\"old\",1\r\n");
    files.open_for_writing("OLD.DAT");
    files.write_line("new", 2);
    EXPECT_EQ(disk.file("OLD.DAT"), "\"old\",1\r\n");
    files.close_all();
    // The close replaces the old content and does not add to it.
    EXPECT_EQ(disk.file("OLD.DAT"), "\"new\",2\r\n");
}

TEST_F(Slot, AFailedWriteLeavesTheOldFileAndClosesTheSlot) {
    disk.put_file("OLD.DAT", "\"old\",1\r\n");
    for (int fault : {err::disk_full, 25}) {
        files.open_for_writing("OLD.DAT");
        files.write_line("new", 2);
        // Set after write_line because the disk is first written at the close.
        disk.fail_next_write_with(fault);
        // The second turn of the loop opens the slot again, which would give file_already_open had
        // the first failed close kept it.
        EXPECT_EQ(error_of([&] { files.close_all(); }), fault);
        EXPECT_EQ(disk.file("OLD.DAT"), "\"old\",1\r\n");
    }
    // The slot is closed: the next save opens and works.
    EXPECT_EQ(saved("OLD.DAT", [&] { files.write_line("new", 2); }), "\"new\",2\r\n");
}

TEST_F(Slot, AnAbandonedWriteLeavesTheFileAndClosesTheSlot) {
    disk.put_file("OLD.DAT", "\"old\",1\r\n");
    files.open_for_writing("OLD.DAT");
    files.write_line("new", 2);
    // Unlike close_all, this drops the waiting line, and the save that follows shows that none of
    // it is left over.
    files.abandon();
    EXPECT_EQ(disk.file("OLD.DAT"), "\"old\",1\r\n");
    EXPECT_EQ(saved("OLD.DAT", [&] { files.write_line("newer", 3); }), "\"newer\",3\r\n");
}

TEST_F(Slot, NamesDifferingOnlyInCaseFindTheOneFile) {
    disk.put_file("JUNE.DAT", "\"upper\",1\r\n");
    files.open_for_reading("june.DAT");
    EXPECT_EQ(files.read_text_item(), "upper");
    files.close_all();

    saved("june.DAT", [&] { files.write_line("replaced", 2); });
    // The save goes into the file found and keeps its stored name; a second file named june.DAT
    // would make the count 2.
    EXPECT_EQ(disk.file("JUNE.DAT"), "\"replaced\",2\r\n");
    EXPECT_EQ(disk.file_count(), 1u);
}

TEST_F(Slot, AnExactNameWinsAndTwoOtherCasesAreNoMatch) {
    disk.put_file("JUNE.DAT", "\"upper\",1\r\n");
    disk.put_file("June.DAT", "\"mixed\",2\r\n");
    // Neither file is an exact match and two differ only in case, so reading finds none. Writing
    // the same name then creates june.DAT and leaves the other two alone.
    EXPECT_EQ(error_of([&] { files.open_for_reading("june.DAT"); }), err::file_not_found);

    saved("june.DAT", [&] { files.write_line("new", 3); });
    EXPECT_EQ(disk.file("june.DAT"), "\"new\",3\r\n");
    EXPECT_EQ(disk.file("JUNE.DAT"), "\"upper\",1\r\n");

    files.open_for_reading("June.DAT");
    EXPECT_EQ(files.read_text_item(), "mixed");
}

TEST_F(Slot, ADirectoryIsNoOtherCaseOfAFile) {
    disk.add_directory("JUNE.DAT");
    EXPECT_EQ(error_of([&] { files.open_for_reading("june.DAT"); }), err::file_not_found);
}

// The longest file a save writes: 501 lines of the longest reference and
// an amount of the longest file form.
const std::string longest_line = "\"" + std::string(32767, 'x') + "\",-1.25438886E+11\r\n";
constexpr std::size_t ledger_lines = 501;

// A line has 32787 bytes: 32767 of text, 2 quotes, a comma, 15 for the amount and 2 for the line
// end. 501 of them make 16,426,287 bytes, the length at which reading must stop.
std::string longest_ledger_file() {
    std::string bytes;
    for (std::size_t k = 0; k < ledger_lines; ++k) bytes += longest_line;
    return bytes;
}

TEST_F(Slot, TheLongestLedgerFileIsReadWholeAndNothingAfterIt) {
    disk.put_file("X.DAT", longest_ledger_file() + "\"\",1\r\n");
    files.open_for_reading("X.DAT");
    for (std::size_t k = 0; k < ledger_lines; ++k) {
        // Stops at the first line cut short, which would show a limit that is too small.
        ASSERT_FALSE(files.at_end()) << "line " << k + 1;
        EXPECT_EQ(files.read_text_item().size(), 32767u);
        EXPECT_EQ(files.read_number_item(), -1.25438886E+11f);
    }
    EXPECT_TRUE(files.at_end()) << "the line beyond the longest ledger file is not read";
}

TEST_F(Slot, AFileOfNulBytesEndsWhereTheLongestLedgerFileWould) {
    // Read to its end, the text would stop at the comma and the amount be 5.
    disk.put_file("X.DAT", std::string(longest_ledger_file().size() + 1000, '\0') + ",5\r\n");
    files.open_for_reading("X.DAT");
    // NUL bytes are ordinary characters here: they neither end the text nor are dropped like the
    // blanks around it.
    EXPECT_EQ(files.read_text_item(), std::string(32767, '\0'));
    EXPECT_TRUE(files.at_end());
    EXPECT_EQ(error_of([&] { files.read_number_item(); }), err::input_past_end);
}

}  // namespace
}  // namespace abacora::testing
