// A printer fault that cuts a printed line leaves the printer's column count
// where the characters that reached the paper left it: through the
// printer-fault recovery and a restart, the next printout goes on from that
// cut line, and its opening tab first ends it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/bank/bank_keys.h"

namespace abacora::testing {
namespace {

const std::vector<FileEntry> entries = {{"C", "900"}, {"417", "250.75"}};
// The heading's printed line: tab 5, the heading, 13 and 10.
const std::string heading_line = "    ENTRY  CHEQUE/CREDIT         AMOUNT         BALANCE\r\n";
// The fault strikes 20 characters into the first entry's printed line.
constexpr std::size_t cut_after = 20;

struct Road {
    const char* name;
    void (*after_the_recovery)(BankRun&);
    // The road restarts the program, and the tool is started again.
    bool restarts;
};

const Road roads[] = {
    {"the option menu", [](BankRun&) {}, false},
    {"a restart",
     [](BankRun& run) {
         answer(run, "7");
         answer(run, "3");  // abort: the restart closes the printer
         load_ledger_file(run, entries);
     },
     true},
};

TEST(PrinterColumnAfterAFault, TheNextPrintoutStartsWithALineEndThenItsHeadingAtColumnFive) {
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        BankRun run;
        load_ledger_file(run, entries);
        run.paper.fail_once_after(heading_line.size() + cut_after, err::device_fault);
        answer(run, "5");
        run.keyboard.type("k");  // the recovery's key pause
        road.after_the_recovery(run);
        answer(run, "5");
        if (road.restarts) {
            EXPECT_TRUE(run.run().restarted);
        }
        EXPECT_EQ(run.run().how, Ending::input_lost);

        const std::string& bytes = run.paper.bytes();
        ASSERT_GT(bytes.size(), heading_line.size() + cut_after);
        EXPECT_EQ(bytes.substr(0, heading_line.size() + cut_after),
                  heading_line + "     1  =  C        ");
        EXPECT_EQ(bytes.substr(heading_line.size() + cut_after, 2 + heading_line.size()), "\r\n" + heading_line);
    }
}

}  // namespace
}  // namespace abacora::testing
