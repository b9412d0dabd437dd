// A data file's ledger as CSV, read as the load reads it, with the balance
// after each entry; a file that would not load exports nothing.

#include <gtest/gtest.h>

#include <string>

#include "bank/ledger_export.h"
#include "console/testing/memory_file_system.h"

namespace abacora {
namespace {

struct LedgerExportTest : ::testing::Test {
    MemoryFileSystem disk;

    void put(const std::string& name, std::string bytes) { disk.put_file(name, std::move(bytes)); }
    LedgerExport exported(const std::string& name) { return export_ledger(disk, name, name); }
};

constexpr const char* header = "entry,reference,kind,amount,balance\r\n";

std::string lines_of_one(int count) {
    std::string bytes;
    for (int k = 0; k < count; ++k) bytes += "\"R" + std::to_string(k) + "\",1\r\n";
    return bytes;
}

TEST_F(LedgerExportTest, EachEntryIsARowWithItsKindAmountAndBalance) {
    put("june.DAT",
        "\"ignored\",99\r\n"
        "\"C\",1500000\r\n"
        "\"c\",.5\r\n"
        "\"CR\",2.675\r\n"
        "\"1,2\",-10\r\n"
        "  a \"b  ,0.001\r\n"
        "\"two\r\nlines\",1E+07\r\n"
        "\" \",-.004\r\n");
    const LedgerExport result = exported("june.DAT");
    EXPECT_EQ(result.csv, std::string(header) +
                                "1,C,credit,1500000.00,1500000.00\r\n"
                                "2,c,credit,0.50,1500000.50\r\n"
                                "3,CR,cheque,2.67,1499997.88\r\n"
                                "4,\"1,2\",cheque,-10.00,1500007.88\r\n"
                                "5,\"a \"\"b\",cheque,0.00,1500007.88\r\n"
                                "6,\"two\r\nlines\",cheque,10000000.00,-8499992.00\r\n"
                                "7, ,cheque,-0.00,-8499992.00\r\n");
    EXPECT_EQ(result.refusal, "");
    EXPECT_EQ(result.exit_status, 0);
}

TEST_F(LedgerExportTest, AFileWithoutEntriesIsTheHeaderAlone) {
    put("EMPTY.DAT", "");
    put("ONE.DAT", "\"C\",900\r\n");
    for (const char* name : {"EMPTY.DAT", "ONE.DAT"}) {
        const LedgerExport result = exported(name);
        EXPECT_EQ(result.csv, header) << name;
        EXPECT_EQ(result.exit_status, 0) << name;
    }
}

TEST_F(LedgerExportTest, TheFileIsFoundAsTheLoadFindsItAndNamedAsGiven) {
    put("june.DAT", "\"\",0\r\n\"C\",900\r\n");
    const LedgerExport exported = export_ledger(disk, "JUNE.dat", "books/JUNE.dat");
    EXPECT_EQ(exported.csv, std::string(header) + "1,C,credit,900.00,900.00\r\n");
    EXPECT_EQ(export_ledger(disk, "NONE.DAT", "books/NONE.DAT").refusal,
              "abacora: books/NONE.DAT: line 1: File not found (error 53)\n");
}

TEST_F(LedgerExportTest, AFileThatWouldNotLoadIsRefusedAtTheLineWhereReadingStopped) {
    disk.add_directory("books");
    put("LONG.DAT", lines_of_one(502));
    put("FULL.DAT", lines_of_one(501));
    put("CUT.DAT", "\"\",0\r\n\"C\",1\r\n\"417\"");
    put("BIG.DAT", "\"\",0\r\n\"C\",1E39\r\n");
    put("SUM.DAT", "\"\",0\r\n\"C\",3E38\r\n\"c\",3E38\r\n");
    struct Case {
        const char* path;
        const char* refusal;
    };
    const Case cases[] = {
        {"NONE.DAT", "abacora: NONE.DAT: line 1: File not found (error 53)\n"},
        {"books", "abacora: books: line 1: Path/File access error (error 75)\n"},
        {"LONG.DAT", "abacora: LONG.DAT: line 502: more than 500 entries\n"},
        {"CUT.DAT", "abacora: CUT.DAT: line 3: Input past end of file (error 62)\n"},
        {"BIG.DAT", "abacora: BIG.DAT: line 2: Overflow (error 6)\n"},
        {"SUM.DAT", "abacora: SUM.DAT: line 3: Overflow (error 6) in the balance\n"},
    };
    for (const Case& c : cases) {
        const LedgerExport result = exported(c.path);
        EXPECT_EQ(result.refusal, c.refusal);
        EXPECT_EQ(result.csv, "") << c.path;
        EXPECT_EQ(result.exit_status, 1) << c.path;
    }
    EXPECT_TRUE(exported("FULL.DAT").csv.ends_with("\r\n500,R500,cheque,1.00,-500.00\r\n"));
}

}  // namespace
}  // namespace abacora
