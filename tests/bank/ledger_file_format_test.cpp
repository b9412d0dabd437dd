// Reading a data file as the load does, without the screen.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "bank/ledger_file_format.h"
#include "testing/memory_file_system.h"
#include "system/files/posix_file_system.h"
#include "console/run_error.h"
#include "tests/support/temp_directory.h"

namespace abacora::testing {
namespace {

std::string lines_of_one(int count) {
    std::string bytes;
    for (int k = 0; k < count; ++k) bytes += "\"R" + std::to_string(k) + "\",1\r\n";
    return bytes;
}

// The size is asserted before back() is called, as back() needs a vector that is not empty. R500
// is the last reference because the slots run from 0 to 500.
void expect_the_ledger_full_and_no_more(const EntriesRead& read) {
    EXPECT_FALSE(read.fits);
    ASSERT_EQ(read.references.size(), static_cast<std::size_t>(ledger_slots));
    EXPECT_EQ(read.amounts.size(), read.references.size());
    EXPECT_EQ(read.references.back(), "R500");
}

TEST(ReadDataFile, StopsAtTheEntryBeyondTheLedgerWithoutReadingOn) {
    MemoryFileSystem disk;
    disk.put_file("BIG.DAT", lines_of_one(5000));
    // One block of the slot past the start of the 502nd line can be read;
    // the rest of the file cannot.
    disk.fail_reads_after(lines_of_one(ledger_slots).size() + 512, err::device_io_error);
    // The first 501 lines take 4900 bytes, so reads work up to byte 5412 of a file of some 50 KB;
    // reading on would raise the error and fail the test.
    DataFiles files(disk);
    EntriesRead read;
    read_data_file(files, "BIG.DAT", read);
    expect_the_ledger_full_and_no_more(read);
}

TEST(ReadDataFile, AnErrorLeavesEveryEntryBeforeTheFailingOne) {
    MemoryFileSystem disk;
    disk.put_file("BAD.DAT", "\"a\",1\r\n\"b\",2\r\n\"c\",1E39\r\n\"d\",4\r\n");
    DataFiles files(disk);
    EntriesRead read;
    try {
        read_data_file(files, "BAD.DAT", read);
        // Reached only if the read returns; the overflow expected leaves through the catch.
        FAIL() << "an amount beyond the single range";
    } catch (const RunError& error) {
        EXPECT_EQ(error.number, err::overflow);
    }
    // The third reference was read before its amount overflowed, yet it is not kept, so the two
    // vectors stay equally long.
    EXPECT_EQ(read.references, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(read.amounts, (std::vector<float>{1, 2}));
}

TEST_F(InTempDirectory, AHundredMegabyteFileIsReadOnlyToTheEntryBeyondTheLedger) {
    put("HUGE.DAT", lines_of_one(600));
    // The 600 lines already go beyond the ledger; resizing adds zero bytes after them, which the
    // read must not go through.
    std::filesystem::resize_file("HUGE.DAT", 100'000'000);
    PosixFileSystem disk;
    DataFiles files(disk);
    EntriesRead read;
    read_data_file(files, "HUGE.DAT", read);
    expect_the_ledger_full_and_no_more(read);
}

}  // namespace
}  // namespace abacora::testing
