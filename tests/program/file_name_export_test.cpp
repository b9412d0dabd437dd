// `--export FILE` takes its FILE in the system's bytes and finds the file
// that the bank tool lists under that name.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "program/data_file_export.h"
#include "tests/support/temp_directory.h"

namespace abacora {
namespace {

using FileNameExport = testing::InTempDirectory;

const std::string ledger = "\"\",0\r\n\"C\",900\r\n";
const std::string csv = "entry,reference,kind,amount,balance\r\n1,C,credit,900.00,900.00\r\n";

TEST_F(FileNameExport, AnAccentedNameIsFoundByItsCharacters) {
    std::filesystem::create_directory("books");
    put("\xc3\xbc.DAT", ledger);        // ü.DAT
    put("books/\xc3\xbc.dat", ledger);  // ü.dat
    EXPECT_EQ(export_data_file("\xc3\xbc.DAT", FileNameEncoding("UTF-8")).csv, csv);
    EXPECT_EQ(export_data_file("books/\xc3\xbc.DAT", FileNameEncoding("UTF-8")).csv, csv);
}

TEST_F(FileNameExport, ANameNotOfTheEncodingIsFoundByItsBytes) {
    put("\xc3\xbc.DAT", ledger);
    put("\xff.DAT", ledger);
    EXPECT_EQ(export_data_file("\xc3\xbc.DAT", FileNameEncoding("ANSI_X3.4-1968")).csv, csv);
    EXPECT_EQ(export_data_file("\xff.DAT", FileNameEncoding("UTF-8")).csv, csv);
}

}  // namespace
}  // namespace abacora
