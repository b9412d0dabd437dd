// The listing of the data files is part of the save: when the directory
// cannot be listed the save fails as at its file and the ledger is kept,
// while the load, with nothing to keep, ends the program.

#include <gtest/gtest.h>

#include <string>

#include "tests/bank/bank_keys.h"

namespace abacora::testing {
namespace {

// What a save writes once type_ledger has run: entry 0 comes first, empty and zero because no
// typed entry fills it, then the two entries in the order typed.
const std::string typed_ledger = "\"\",0\r\n\"C\",900\r\n\"417\",250.75\r\n";

// The listing errors: a directory removed, unreadable, or no file handle.
constexpr int listing_errors[] = {err::path_not_found, err::path_file_access_error, err::too_many_files};

// Rows count from 1, so 0 can stand for "not found"; the tests assert a result above 0 before they
// add offsets to it.
int row_holding(const BankRun& run, const std::string& text) {
    for (int r = 1; r <= 25; ++r)
        if (run.row(r).find(text) != std::string::npos) return r;
    return 0;
}

std::string error_line(int error, int section) {
    return "*** ERROR  " + std::to_string(error) + std::string(15, ' ') + "LINE  " + std::to_string(section);
}

// The closing "/" leaves the entry screen, so that the next answer queued reaches the option menu.
void type_ledger(BankRun& run) {
    answer(run, "1");
    type_entry(run, "C", "900");
    type_entry(run, "417", "250.75");
    answer(run, "/");
}

struct Caller {
    const char* name;
    // A plain function pointer is enough, since the lambdas in the table capture nothing.
    void (*start_save)(BankRun& run);
};

const Caller callers[] = {
    {"option 3", [](BankRun& run) { answer(run, "3"); }},
    {"option 7, choice 1",
     [](BankRun& run) {
         answer(run, "7");
         answer(run, "1");
     }},
};

// The ledger typed, a save from `caller` and a listing that fails.
void fail_the_listing(BankRun& run, const Caller& caller, int error) {
    type_ledger(run);
    caller.start_save(run);
    // The keys above are only queued, so the fault is in place before the program runs. It meets
    // the first listing, which is the save's.
    run.disk.fail_next_listing_with(error);
}

TEST(FailedListing, ASaveWhoseListingFailsReportsItAndKeepsTheLedger) {
    for (const Caller& caller : callers) {
        for (const int error : listing_errors) {
            SCOPED_TRACE(std::string(caller.name) + ", error " + std::to_string(error));
            BankRun run;
            fail_the_listing(run, caller, error);
            // With no key queued for the pause, the run ends there and the screen still shows the
            // error.
            EXPECT_EQ(run.run().how, Ending::input_lost);
            const int heading = row_holding(run, "DATA FILES ON DISC = ");
            ASSERT_GT(heading, 0);
            EXPECT_EQ(run.trimmed(heading + 1), "/home/user");
            EXPECT_EQ(run.trimmed(heading + 2), error_line(error, 6000));
            EXPECT_EQ(run.row(heading + 3), padded(27, "PRESS A KEY TO CONTINUE."));
            EXPECT_EQ(run.keyboard.sounds().back().hertz, 100);

            BankRun after_key;
            fail_the_listing(after_key, caller, error);
            after_key.keyboard.type(" ");
            EXPECT_EQ(after_key.run().how, Ending::input_lost);
            EXPECT_TRUE(shows_option_menu(after_key));
            // The listing comes before the name question, so the save had taken no name yet and
            // the menu still says None.
            EXPECT_EQ(after_key.row(5),
                      padded(15, "Current File: None" + std::string(15, ' ') + "Entries:  2"));

            // The next save writes the ledger kept.
            BankRun saved_later;
            fail_the_listing(saved_later, caller, error);
            saved_later.keyboard.type(" ");
            answer(saved_later, "3");
            answer(saved_later, "LATER");
            EXPECT_EQ(saved_later.run().how, Ending::input_lost);
            EXPECT_EQ(saved_later.disk.file("LATER.DAT"), typed_ledger);
        }
    }
}

TEST(FailedListing, ASaveBeforeLoadingWhoseListingFailsGoesOnWithTheLoad) {
    BankRun run;
    type_ledger(run);
    answer(run, "2");
    run.keyboard.type("Y");
    // One listing fails, the save's. The load that follows lists the directory again, and that
    // listing works but finds no data file, which is the message six rows below the error.
    run.disk.fail_next_listing_with(err::path_not_found);
    run.keyboard.type(" ");
    EXPECT_EQ(run.run().how, Ending::input_lost);
    const int error_row = row_holding(run, "*** ERROR ");
    ASSERT_GT(error_row, 0);
    EXPECT_EQ(run.trimmed(error_row), error_line(err::path_not_found, 6000));
    EXPECT_EQ(run.row(error_row + 2), padded(30, "LOADING IN DATA."));
    EXPECT_EQ(run.trimmed(error_row + 6), "*** NO PREVIOUS DATA FILES ***");
}

TEST(FailedListing, ALoadWhoseListingFailsEndsTheProgram) {
    BankRun run;
    answer(run, "2");
    run.disk.fail_next_listing_with(err::path_not_found);
    run.keyboard.type(" ");
    // A normal ending, unlike input_lost, shows that the program stopped by itself and did not
    // merely run out of keys.
    EXPECT_EQ(run.run().how, Ending::normal);
    const int heading = row_holding(run, "DATA FILES ON DISC = ");
    ASSERT_GT(heading, 0);
    EXPECT_EQ(run.trimmed(heading + 2), error_line(err::path_not_found, 6000));
}

}  // namespace
}  // namespace abacora::testing
