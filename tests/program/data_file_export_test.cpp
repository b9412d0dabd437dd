// `--export FILE` finds a path's file in its own directory and leaves the
// process where it was.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "program/data_file_export.h"
#include "tests/support/temp_directory.h"

namespace abacora {
namespace {

using DataFileExport = testing::InTempDirectory;

constexpr const char* header = "entry,reference,kind,amount,balance\r\n";

// The letters' case differs between the name asked for and the file on disk, yet both the relative
// and the absolute path reach it. The file's first line yields no CSV row; "C",900 becomes entry
// 1, a credit that lifts the balance to 900.00.
TEST_F(DataFileExport, APathsFileIsFoundInItsDirectoryAsTheLoadFindsIt) {
    std::filesystem::create_directory("books");
    put("books/june.DAT", "\"\",0\r\n\"C\",900\r\n");
    const std::string csv = std::string(header) + "1,C,credit,900.00,900.00\r\n";
    EXPECT_EQ(export_data_file("books/JUNE.dat").csv, csv);
    EXPECT_EQ(export_data_file((directory / "books" / "june.DAT").string()).csv, csv);
}

// The second name is relative too, so it resolves only if the first export has not left the
// process inside books. The reference "7" makes the entry a cheque, which takes 5 from a balance
// of 0 and gives -5.00.
TEST_F(DataFileExport, TwoExportsByRelativeNamesBothFindTheirFiles) {
    std::filesystem::create_directories("books/old");
    put("books/june.DAT", "\"\",0\r\n\"C\",900\r\n");
    put("books/old/may.DAT", "\"\",0\r\n\"7\",5\r\n");
    EXPECT_EQ(export_data_file("books/june.DAT").exit_status, 0);
    const LedgerExport second = export_data_file("books/old/may.DAT");
    EXPECT_EQ(second.refusal, "");
    EXPECT_EQ(second.csv, std::string(header) + "1,7,cheque,5.00,-5.00\r\n");
    EXPECT_EQ(std::filesystem::current_path(), directory);
}

TEST_F(DataFileExport, AMissingDirectoryIsPathNotFound) {
    EXPECT_EQ(export_data_file("gone/june.DAT").refusal,
              "abacora: gone/june.DAT: line 1: Path not found (error 76)\n");
}

TEST_F(DataFileExport, ASparseFileOfEightGigabytesIsRefusedAtItsFirstLine) {
    // Sparse: it reads as NUL bytes and takes no disk.
    put("huge.DAT", "");
    std::filesystem::resize_file("huge.DAT", 8ull << 30);
    const LedgerExport exported = export_data_file("huge.DAT");
    EXPECT_EQ(exported.refusal, "abacora: huge.DAT: line 1: not a line of a data file\n");
    EXPECT_EQ(exported.csv, "");
}

}  // namespace
}  // namespace abacora
