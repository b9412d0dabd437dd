// A data file's ledger as CSV, read as the load reads it, with the balance
// after each entry; a file that would not load, or that no save could have
// written, exports nothing.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>

#include "bank/bank_state.h"
#include "bank/ledger_export.h"
#include "bank/ledger_file_format.h"
#include "bank/data_files.h"
#include "console/number_forms.h"
#include "console/run_error.h"
#include "testing/memory_file_system.h"

namespace abacora {
namespace {

struct LedgerExportTest : ::testing::Test {
    MemoryFileSystem disk;

    void put(const std::string& name, std::string bytes) { disk.put_file(name, std::move(bytes)); }
    // The name serves twice, as the file to look for and as the name that a refusal prints.
    LedgerExport exported(const std::string& name) { return export_ledger(disk, name, name); }
};

constexpr const char* header = "entry,reference,kind,amount,balance\r\n";

// The first line, R0, fills entry 0, so a file of `count` lines holds count - 1 entries: 501 lines
// make the full 500.
std::string lines_of_one(int count) {
    std::string bytes;
    for (int k = 0; k < count; ++k) bytes += "\"R" + std::to_string(k) + "\",1\r\n";
    return bytes;
}

// Only a reference of exactly C or c is a credit, so CR is a cheque and is subtracted. The first
// line is entry 0, which gets no row and no part in the balance. References are quoted in the CSV
// when they hold a comma or a line break, not for a blank.
TEST_F(LedgerExportTest, EachEntryIsARowWithItsKindAmountAndBalance) {
    put("june.DAT",
        "\"ignored\",99\r\n"
        "\"C\",1500000\r\n"
        "\"c\",.5\r\n"
        "\"CR\",2.675\r\n"
        "\"1,2\",-10\r\n"
        "\"a\rb\",.001\r\n"
        "\"two\r\nlines\",1E+07\r\n"
        "\" \",-.004\r\n");
    const LedgerExport result = exported("june.DAT");
    // The balance is rounded to a single at each entry. 2.675 is held as slightly less, hence
    // 2.67; 1500000.5 less 2.675 is 1499997.825, and singles of that size are 0.125 apart, so it
    // becomes 1499997.875 and prints as .88. After the cheque of 10000000 the steps are 1 wide,
    // and -8499992.125 becomes -8499992.
    EXPECT_EQ(result.csv, std::string(header) +
                                "1,C,credit,1500000.00,1500000.00\r\n"
                                "2,c,credit,0.50,1500000.50\r\n"
                                "3,CR,cheque,2.67,1499997.88\r\n"
                                "4,\"1,2\",cheque,-10.00,1500007.88\r\n"
                                "5,\"a\rb\",cheque,0.00,1500007.88\r\n"
                                "6,\"two\r\nlines\",cheque,10000000.00,-8499992.00\r\n"
                                "7, ,cheque,-0.00,-8499992.00\r\n");
    EXPECT_EQ(result.refusal, "");
    EXPECT_EQ(result.exit_status, 0);
}

TEST_F(LedgerExportTest, AFileWithoutEntriesIsTheHeaderAlone) {
    put("EMPTY.DAT", "");
    // The one line is entry 0, so even a reference of C gives no credit row.
    put("ONE.DAT", "\"C\",900\r\n");
    for (const char* name : {"EMPTY.DAT", "ONE.DAT"}) {
        const LedgerExport result = exported(name);
        EXPECT_EQ(result.csv, header) << name;
        EXPECT_EQ(result.exit_status, 0) << name;
    }
}

TEST_F(LedgerExportTest, TheFileIsFoundAsTheLoadFindsItAndNamedAsGiven) {
    put("june.DAT", "\"\",0\r\n\"C\",900\r\n");
    // The second argument finds the file, whatever its case; the third is the name for messages,
    // which is why the refusal below shows the books/ prefix.
    const LedgerExport exported = export_ledger(disk, "JUNE.dat", "books/JUNE.dat");
    EXPECT_EQ(exported.csv, std::string(header) + "1,C,credit,900.00,900.00\r\n");
    EXPECT_EQ(export_ledger(disk, "NONE.DAT", "books/NONE.DAT").refusal,
              "abacora: books/NONE.DAT: line 1: File not found (error 53)\n");
}

TEST_F(LedgerExportTest, AFileThatWouldNotLoadIsRefusedAtTheLineWhereReadingStopped) {
    disk.add_directory("books");
    // The 502nd line would be entry 501, one more than the ledger takes; FULL.DAT below stops
    // exactly at the limit.
    put("LONG.DAT", lines_of_one(502));
    put("FULL.DAT", lines_of_one(501));
    put("CUT.DAT", "\"\",0\r\n\"C\",1\r\n\"417\"");
    // The largest single is about 3.4E+38, so this amount overflows as it is read. In SUM.DAT both
    // amounts fit and their sum of 6E+38 does not, which is why that refusal names the balance.
    put("BIG.DAT", "\"\",0\r\n\"C\",1E39\r\n");
    put("SUM.DAT", "\"\",0\r\n\"C\",3E+38\r\n\"c\",3E+38\r\n");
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
        // A refusal comes with no CSV, not even the rows before the line at fault.
        EXPECT_EQ(result.csv, "") << c.path;
        EXPECT_EQ(result.exit_status, 1) << c.path;
    }
    // R0 is entry 0 and counts for nothing, so 500 cheques of 1 bring the balance to -500.
    EXPECT_TRUE(exported("FULL.DAT").csv.ends_with("\r\n500,R500,cheque,1.00,-500.00\r\n"));
}

// The file that a save writes for a ledger of one credit of 900 and cheque
// 417 of 250.75.
const std::string saved_example = "\"\",0\r\n\"C\",900\r\n\"417\",250.75\r\n";

// Each line has 32767 letters, two quotes, a comma, 15 characters of amount and CR LF, 32787 bytes
// in all; 501 of them make 16,426,287 bytes.
std::string longest_ledger_file() {
    std::string bytes;
    for (int k = 0; k < 501; ++k) bytes += "\"" + std::string(32767, 'x') + "\",-1.25438886E+11\r\n";
    return bytes;
}

TEST_F(LedgerExportTest, EveryFileASaveWritesExports) {
    const std::string files[] = {
        "",
        "\x1a",
        saved_example,
        saved_example + "\x1a",
        "\"opening\",12.5\r\n\"123456789012\",1234.5\r\n\"big\",1234567.8\r\n\"half\",.5\r\n"
        "\"rent, june\",-5\r\n\"c\",1.234568E+07\r\n\"tiny\",-.0000001\r\n\"yen\",12345678\r\n",
        longest_ledger_file(),
        longest_ledger_file() + "\x1a",
        // As saves wrote amounts with 7 digits: what one wrote for
        // 1.00000006E+28 reads back as the amount below it, whose own form
        // is 9.999999E+27.
        "\"\",0\r\n\"big\",1234568\r\n\"above\",1E+28\r\n\"below\",9.999999E+27\r\n"
        "\"small\",1E-38\r\n\"negative\",-1E+28\r\n\"yen\",1.234568E+07\r\n",
    };
    for (const std::string& bytes : files) {
        put("SAVED.DAT", bytes);
        const LedgerExport result = exported("SAVED.DAT");
        // The message shows the first 80 bytes only, as the longest file would put 16 MB into it.
        EXPECT_EQ(result.refusal, "") << bytes.substr(0, 80);
        EXPECT_EQ(result.exit_status, 0);
    }
}

TEST_F(LedgerExportTest, AFileThatNoSaveWritesIsRefusedAtItsLine) {
    struct Case {
        std::string bytes;
        const char* refusal;
    };
    const Case cases[] = {
        {"entry,reference,kind,amount,balance\r\n1,C,credit,900.00,900.00\r\n",
         "line 1: not a line of a data file"},
        {"\"\",0\r\nC,900\r\n", "line 2: not a line of a data file"},
        {"\"\",0\r\n \"C\",900\r\n", "line 2: not a line of a data file"},
        {"\"\",0\r\n\"C\" ,900\r\n", "line 2: not a line of a data file"},
        {"\"\",0\r\n\"C\",900,\"5\",6\r\n", "line 2: not a line of a data file"},
        {"\"\",0\r\n\"C\",900 \r\n", "line 2: not a line of a data file"},
        {"\"\",0\r\n\"ab\"cd\",5\r\n", "line 2: a reference holding a double quote"},
        {"\"\",0\r\n\"C\",0900\r\n", "line 2: an amount not in the file form"},
        {"\"\",0\r\n\"C\",0.5\r\n", "line 2: an amount not in the file form"},
        {"\"\",0\r\n\"C\",1234567.75\r\n", "line 2: an amount not in the file form"},
        {"\"\",0\r\n\"C\",12abc\r\n", "line 2: an amount not in the file form"},
        {"\"\",0\r\n\"C\",1E7\r\n", "line 2: an amount not in the file form"},
        {"\"\",0\r\n\"C\",900", "line 2: a line without its CR LF"},
        {"\"\",0\n\"C\",900\r\n", "line 1: a line without its CR LF"},
        {"\"\",0\r\"C\",900\r\n", "line 1: a line without its CR LF"},
        {"\"\",0\r\n\"C\",900\x1a", "line 2: a line without its CR LF"},
        {saved_example + "\x1a\"junk\",1\r\n", "line 4: bytes after the last line"},
        {saved_example + "\x1a\x1a", "line 4: bytes after the last line"},
        {longest_ledger_file() + "\x1a\x1a", "line 502: bytes after the last line"},
        {longest_ledger_file() + "\"\",1\r\n", "line 502: more than 500 entries"},
        // One stray byte after the last line: after its end mark, where the
        // slot stops reading (at the mark, or at the longest file a save
        // writes); or where a line would start.
        {saved_example + "\x1a" + "x", "line 4: bytes after the last line"},
        {longest_ledger_file() + "\x1a" + "x", "line 502: bytes after the last line"},
        {longest_ledger_file() + "x", "line 502: more than 500 entries"},
        {saved_example + "x", "line 4: not a line of a data file"},
        // Another program's text.
        {"\"\",0\r\n" + std::string(100'000, 'a'), "line 2: not a line of a data file"},
        {"\"\",0\r\n\"" + std::string(40'000, 'x') + "\",1\r\n", "line 2: not a line of a data file"},
        {"\"\",0\r\n\"C\",1234567890123456\r\n", "line 2: an amount not in the file form"},
    };
    for (const Case& c : cases) {
        put("BAD.DAT", c.bytes);
        const LedgerExport result = exported("BAD.DAT");
        EXPECT_EQ(result.refusal, std::string("abacora: BAD.DAT: ") + c.refusal + "\n")
            << c.bytes.substr(0, 80);
        EXPECT_EQ(result.csv, "");
        EXPECT_EQ(result.exit_status, 1);
    }
}

// A save of random amounts, whole cents up to a billion and bit patterns
// of every exponent (small enough for the balance), as a save writes it
// now and as one wrote it when it kept 7 digits.
TEST_F(LedgerExportTest, EveryAmountThatASaveWritesOrWroteExports) {
    // The seed is fixed, so a failure comes back when the test is run again.
    std::mt19937 random(28);
    std::uniform_int_distribution<std::int64_t> cents(-100'000'000'000, 100'000'000'000);
    for (int file = 0; file < 20; ++file) {
        Ledger ledger;
        ledger.entry_count = ledger_slots - 1;
        std::string older;
        // The loop includes entry_count itself: entry 0 and the 500 entries after it fill all
        // ledger_slots places.
        for (int k = 0; k <= ledger.entry_count; ++k) {
            // The division is done in double, so the amount is rounded to a single once, at the
            // end.
            float amount = static_cast<float>(static_cast<double>(cents(random)) / 100);
            if (k % 2 == 0) {
                // Random bits can also form a NaN or an infinity. The negated comparison draws
                // again for both, since a NaN is not below anything. With amounts under 1e35, even
                // 500 of them sum to less than 5e37, within the range of a single.
                do amount = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
                while (!(std::fabs(amount) < 1e35f));
            }
            ledger.amounts[k] = amount;
            older += "\"\"," + file_form(amount, 7) + "\r\n";
        }
        DataFiles files(disk);
        write_data_file(files, "NOW.DAT", ledger);
        put("BEFORE.DAT", older);
        for (const char* name : {"NOW.DAT", "BEFORE.DAT"}) {
            const LedgerExport result = exported(name);
            EXPECT_EQ(result.refusal, "") << name;
            EXPECT_EQ(result.exit_status, 0) << name;
        }
    }
}

// The export reads the file no further than its first line that no save
// writes: past 64 KB, a little more than the longest line, of its
// megabytes, this disk fails every read.
TEST_F(LedgerExportTest, ReadingStopsAtTheFirstLineThatNoSaveWrites) {
    struct Case {
        std::string bytes;
        const char* refusal;
    };
    const Case cases[] = {
        {saved_example + std::string(1'000'000, '\0'), "line 4: not a line of a data file"},
        {"\"\",0\r\n\"" + std::string(1'000'000, 'x'), "line 2: not a line of a data file"},
        {"\"\",0\r\n\"C\"," + std::string(1'000'000, '5'), "line 2: an amount not in the file form"},
        {lines_of_one(100'000), "line 502: more than 500 entries"},
    };
    // A read past this point would end in a device error, so the refusals expected below also
    // prove that the reading stopped in time. The first 502 lines of the last case take about 5
    // KB.
    disk.fail_reads_after(64 * 1024, err::device_io_error);
    for (const Case& c : cases) {
        put("BIG.DAT", c.bytes);
        EXPECT_EQ(exported("BIG.DAT").refusal, std::string("abacora: BIG.DAT: ") + c.refusal + "\n");
    }
}

}  // namespace
}  // namespace abacora
