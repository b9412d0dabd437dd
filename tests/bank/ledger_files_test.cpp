/*
 * Drives the bank program with scripted keys and a disk in memory, and checks what saving and
 * loading leave on the disk and the screen. A test queues its keys in the order in which the
 * program will ask for them and sets any disk fault; nothing happens until run.run(), which goes
 * on until the keys run out, normally ending in Ending::input_lost. The screen then shows the
 * point where the program waited. A test of a pause therefore leaves out the key that would end
 * it, and what follows the key is checked in another BankRun.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/bank/bank_keys.h"

namespace abacora::testing {
namespace {

// The ledger of one credit of 900 and cheque 417 of 250.75, as saved.
const std::string example_file = "\"\",0\r\n\"C\",900\r\n\"417\",250.75\r\n";
// Save and load ask this same question, so a test must look at the rows around it to know which of
// the two is waiting.
const std::string name_question =
    "ENTER THE FILENAME, OMIT THE .DAT, OR JUST ENTER / TO RETURN TO THE MENU.";

// The first row that holds `text`, 0 when none does.
int row_holding(const BankRun& run, const std::string& text) {
    for (int r = 1; r <= 25; ++r)
        if (run.row(r).find(text) != std::string::npos) return r;
    return 0;
}

// The count is passed with its leading blank: " 2" gives "Entries:  2", with two spaces.
std::string menu_file_row(const std::string& file_name, const std::string& entries) {
    return padded(15, "Current File: " + file_name + std::string(15, ' ') + "Entries: " + entries);
}

// Loads JUNE.DAT (on an empty ledger: no question).
void load_june(BankRun& run, const std::string& bytes) {
    run.disk.put_file("JUNE.DAT", bytes);
    answer(run, "2");
    answer(run, "JUNE");
}

// Line R0 becomes entry 0, so 501 lines load as 500 entries and 502 are too many.
std::string lines_of_one(int count) {
    std::string bytes;
    for (int k = 0; k < count; ++k) bytes += "\"R" + std::to_string(k) + "\",1\r\n";
    return bytes;
}

TEST(SaveLedger, TypedLedgerIsWrittenByteForByte) {
    BankRun run;
    answer(run, "1");
    type_entry(run, "C", "900");
    type_entry(run, "417", "250.75");
    // The comma must stay inside the quotes to be read back as part of the reference. The amount
    // is written as 1234567.8: singles of this size are 0.125 apart, so that shorter form still
    // reads back as 1234567.75.
    type_entry(run, "rent, june", "1234567.75");
    answer(run, "/");
    answer(run, "3");
    answer(run, "LEDGER");
    EXPECT_EQ(run.run().how, Ending::input_lost);

    EXPECT_EQ(run.disk.file("LEDGER.DAT"), example_file + "\"rent, june\",1234567.8\r\n");
    EXPECT_TRUE(shows_option_menu(run));
    EXPECT_EQ(run.row(5), menu_file_row("LEDGER.DAT", " 3"));
}

TEST(SaveLedger, ScreenOfTheSaveAndTheOneSecondPause) {
    BankRun run;
    // The day has 86400 seconds, so a pause of one second from here ends at 0.5 on the next day.
    // Waiting for the clock to reach 86400.5 would not end.
    run.keyboard.set_time_of_day(86399.5);  // midnight falls within the pause
    load_june(run, example_file);
    answer(run, "3");
    answer(run, "COPY");
    // "Y" before a second load saves again and leaves the save's screen up.
    answer(run, "2");
    run.keyboard.type("Y");
    answer(run, "SECOND");
    EXPECT_EQ(run.run().how, Ending::input_lost);

    EXPECT_EQ(run.disk.file("COPY.DAT"), example_file);
    EXPECT_EQ(run.disk.file("SECOND.DAT"), example_file);
    // The menu tone after the first save sounds one second after the one
    // before it: the pause ends across midnight.
    std::vector<double> menu_tones;
    for (const Sound& s : run.keyboard.sounds())
        if (s.kind == Sound::tone && s.hertz == 1000) menu_tones.push_back(s.at);
    // The three menus are the one at the start, the one after the load and the one after the first
    // save. The second save belongs to option 2 and goes on to the load, so it brings no fourth.
    ASSERT_EQ(menu_tones.size(), 3u);
    EXPECT_DOUBLE_EQ(menu_tones[2] - menu_tones[1], 1.0);

    const int question = row_holding(run, "DO YOU WISH TO SAVE CURRENT DATA");
    ASSERT_GT(question, 0);
    EXPECT_EQ(run.row(question + 1), padded(27, "PRESS A KEY TO CONTINUE."));
    EXPECT_EQ(run.row(question + 2), padded(30, "SAVING DATA."));
    EXPECT_EQ(run.trimmed(question + 3), "");
    EXPECT_EQ(run.row(question + 4), padded(20, "DATA FILES ON DISC = "));
    EXPECT_EQ(run.trimmed(question + 5), "/home/user");
    // COPY.DAT is there from the first save. SECOND.DAT is not, because the listing is shown
    // before the name is asked and the file written.
    EXPECT_EQ(run.trimmed(question + 6), "COPY    .DAT      JUNE    .DAT");
    EXPECT_EQ(run.trimmed(question + 7), " 1000000 Bytes free");
    EXPECT_EQ(run.trimmed(question + 10), name_question);
    EXPECT_EQ(run.trimmed(question + 11), "? SECOND");
    EXPECT_EQ(run.trimmed(question + 12), "");
    EXPECT_EQ(run.row(question + 13), padded(20, "FILE SECOND.DAT NOW SAVED TO DISC."));
    EXPECT_EQ(run.row(question + 14), padded(30, "LOADING IN DATA."));
}

TEST(SaveLedger, SlashAtTheNameQuestionSavesNothing) {
    BankRun run;
    load_june(run, example_file);
    answer(run, "3");
    answer(run, "/");
    EXPECT_EQ(run.run().how, Ending::input_lost);
    // The one file is JUNE.DAT, so "/" was taken as the way out and not as a name.
    EXPECT_EQ(run.disk.file_count(), 1u);
    EXPECT_EQ(run.row(5), menu_file_row("JUNE.DAT", " 2"));
}

TEST(SaveLedger, NameQuestionTakesOneToSevenCharactersWithinTheDirectory) {
    BankRun run;
    load_june(run, example_file);
    answer(run, "3");
    // Three answers are refused, one of eight characters, an empty one and one with a directory
    // separator, each with a beep; the fourth has the full seven characters and is taken.
    answer(run, "ABCDEFGH");
    answer(run, "");
    answer(run, "a/b");
    answer(run, "ABCDEFG");
    EXPECT_EQ(run.run().how, Ending::input_lost);

    EXPECT_EQ(run.disk.file("ABCDEFG.DAT"), example_file);
    EXPECT_EQ(run.disk.file_count(), 2u);
    EXPECT_EQ(run.keyboard.beeps(), 3);
    EXPECT_EQ(run.row(5), menu_file_row("ABCDEFG.DAT", " 2"));
}

TEST(SaveLedger, RefusalsShowTheNameMessageAndAskAgain) {
    BankRun run;
    load_june(run, example_file);
    answer(run, "3");
    answer(run, "ABCDEFGH");
    EXPECT_EQ(run.run().how, Ending::input_lost);
    const int refused = row_holding(run, "? ABCDEFGH");
    ASSERT_GT(refused, 0);
    EXPECT_EQ(run.row(refused + 1), padded(20, "*** NAME TOO LONG OR SHORT !!!!"));
    // The run stops at the repeated question, which shows that a refusal asks again without
    // waiting for a key.
    EXPECT_EQ(run.trimmed(refused + 4), name_question);
    EXPECT_EQ(run.trimmed(refused + 5), "?");
}

TEST(SaveLedger, LowerCaseNameKeepsItsLettersOrReplacesTheFileOfOtherCase) {
    BankRun fresh;
    load_june(fresh, example_file);
    answer(fresh, "3");
    answer(fresh, "may");
    fresh.run();
    EXPECT_EQ(fresh.disk.file("may.DAT"), example_file);
    EXPECT_EQ(fresh.row(5), menu_file_row("may.DAT", " 2"));

    BankRun existing;
    // The save writes into the file already there and keeps that file's spelling, while the menu
    // shows the name as typed. The check that may.DAT does not exist guards against a second file
    // that differs only in case.
    existing.disk.put_file("MAY.DAT", "\"old\",1\r\n");
    load_june(existing, example_file);
    answer(existing, "3");
    answer(existing, "may");
    existing.run();
    EXPECT_EQ(existing.disk.file("MAY.DAT"), example_file);
    EXPECT_FALSE(existing.disk.file("may.DAT"));
    EXPECT_EQ(existing.row(5), menu_file_row("may.DAT", " 2"));
}

TEST(SaveLedger, FirstFileInAnEmptyDirectory) {
    BankRun run;
    answer(run, "1");
    type_entry(run, "C", "900");
    answer(run, "/");
    // Choice 1 under option 7 also saves, and here goes back to the option menu afterwards. The
    // directory has no data file to list, which must not keep the save from asking for its name.
    answer(run, "7");
    answer(run, "1");
    answer(run, "FIRST");
    EXPECT_EQ(run.run().how, Ending::input_lost);
    EXPECT_EQ(run.disk.file("FIRST.DAT"), "\"\",0\r\n\"C\",900\r\n");
    EXPECT_TRUE(shows_option_menu(run));
}

// JUNE.DAT loaded and a credit of 5 added: three entries that no file holds.
const std::string ledger_of_three = example_file + "\"C\",5\r\n";

// The added credit makes the ledger in memory differ from JUNE.DAT, so a test can tell the ledger
// kept from the one on the disk.
void load_june_and_add_a_credit(BankRun& run) {
    load_june(run, example_file);
    answer(run, "1");
    type_entry(run, "C", "5");
    answer(run, "/");
}

// The keys up to a save named `name` from one of its callers, and a disk
// that fails that save with `error`.
using SaveScript = void (*)(BankRun& run, const std::string& name);

void save_from_option_menu(BankRun& run, const std::string& name) {
    answer(run, "3");
    answer(run, name);
}

void save_before_loading(BankRun& run, const std::string& name) {
    answer(run, "2");
    // The question whether to save first takes a single key, without Enter. It comes up because
    // the ledger is not empty.
    run.keyboard.type("Y");
    answer(run, name);
}

void save_from_abort_menu(BankRun& run, const std::string& name) {
    answer(run, "7");
    answer(run, "1");
    answer(run, name);
}

void fail_the_save(BankRun& run, SaveScript script, const std::string& name, int error) {
    load_june_and_add_a_credit(run);
    script(run, name);
    // The fault waits for the program's next write. Loading JUNE.DAT only reads, so the write it
    // meets is the save in the script.
    run.disk.fail_next_write_with(error);
}

// The rows of a failed save under the row of the name typed, while the key
// pause waits: the error line as the trap's last case prints it, and the
// pause.
void expect_failed_save_rows(SaveScript script, const std::string& name, int error) {
    BankRun run;
    fail_the_save(run, script, name, error);
    EXPECT_EQ(run.run().how, Ending::input_lost);
    const int name_row = row_holding(run, "? " + name);
    ASSERT_GT(name_row, 0);
    EXPECT_EQ(run.trimmed(name_row + 1),
              "*** ERROR  " + std::to_string(error) + std::string(15, ' ') + "LINE  7900");
    EXPECT_EQ(run.row(name_row + 2), padded(27, "PRESS A KEY TO CONTINUE."));
    const Sound& last = run.keyboard.sounds().back();
    EXPECT_EQ(last.kind, Sound::tone);
    EXPECT_EQ(last.hertz, 100);
    EXPECT_DOUBLE_EQ(last.seconds, 10 / 18.2);
}

TEST(SaveLedger, AFailedSaveReportsItsErrorKeepsTheLedgerAndTheMenuFollows) {
    for (int error : {err::disk_full, err::permission_denied, err::path_file_access_error,
                      err::device_io_error}) {
        SCOPED_TRACE(error);
        expect_failed_save_rows(save_from_option_menu, "JUNE", error);

        BankRun after_key;
        fail_the_save(after_key, save_from_option_menu, "JUNE", error);
        after_key.keyboard.type(" ");
        EXPECT_EQ(after_key.run().how, Ending::input_lost);
        EXPECT_TRUE(shows_option_menu(after_key));
        // Three entries, not the two in JUNE.DAT: the ledger in memory outlives the failed save.
        EXPECT_EQ(after_key.row(5), menu_file_row("JUNE.DAT", " 3"));

        // Another save, once the disk takes it, saves the ledger kept.
        BankRun saved_later;
        fail_the_save(saved_later, save_from_option_menu, "JUNE", error);
        saved_later.keyboard.type(" ");
        save_from_option_menu(saved_later, "OTHER");
        EXPECT_EQ(saved_later.run().how, Ending::input_lost);
        EXPECT_EQ(saved_later.disk.file("OTHER.DAT"), ledger_of_three);
        // The failed save was aimed at JUNE.DAT itself, so its old contents show that a write that
        // fails leaves the file as it was.
        EXPECT_EQ(saved_later.disk.file("JUNE.DAT"), example_file);
    }
}

TEST(SaveLedger, AFailedSaveBeforeLoadingGoesOnWithTheLoad) {
    expect_failed_save_rows(save_before_loading, "NEW", err::disk_full);

    BankRun after_key;
    fail_the_save(after_key, save_before_loading, "NEW", err::disk_full);
    after_key.keyboard.type(" ");
    EXPECT_EQ(after_key.run().how, Ending::input_lost);
    const int error_row = row_holding(after_key, "*** ERROR ");
    ASSERT_GT(error_row, 0);
    // The pause takes the row after the error and the load's heading the next one: the failure
    // does not call off the load that the user asked for.
    EXPECT_EQ(after_key.row(error_row + 2), padded(30, "LOADING IN DATA."));

    // "/" at the load's name question: the ledger kept, with the name that
    // the failed save took.
    BankRun given_up;
    fail_the_save(given_up, save_before_loading, "NEW", err::disk_full);
    given_up.keyboard.type(" ");
    answer(given_up, "/");
    EXPECT_EQ(given_up.run().how, Ending::input_lost);
    // The program takes the name before it writes, so the menu names NEW.DAT although no such file
    // was made.
    EXPECT_EQ(given_up.row(5), menu_file_row("NEW.DAT", " 3"));
    EXPECT_FALSE(given_up.disk.file("NEW.DAT"));
}

TEST(SaveLedger, AFailedSaveFromTheAbortMenuGoesBackToTheOptionMenu) {
    expect_failed_save_rows(save_from_abort_menu, "NEW", err::disk_full);

    BankRun after_key;
    fail_the_save(after_key, save_from_abort_menu, "NEW", err::disk_full);
    after_key.keyboard.type(" ");
    EXPECT_EQ(after_key.run().how, Ending::input_lost);
    // A failure here must not end the program, as the ledger would be lost with it.
    EXPECT_TRUE(shows_option_menu(after_key));
    EXPECT_EQ(after_key.row(5), menu_file_row("NEW.DAT", " 3"));
    EXPECT_FALSE(after_key.disk.file("NEW.DAT"));
}

TEST(SaveLedger, DeviceFaultWhileSavingThenASecondSaveWorks) {
    BankRun run;
    load_june(run, example_file);
    answer(run, "3");
    answer(run, "NEW");
    run.keyboard.type(" ");  // the key pause after the fault
    answer(run, "3");
    answer(run, "NEW");
    // Set once, the fault meets the first of the two saves. The second save, under the same name,
    // finds the disk working, and the single beep belongs to the first.
    run.disk.fail_next_write_with(err::device_fault);
    EXPECT_EQ(run.run().how, Ending::input_lost);

    EXPECT_EQ(run.disk.file("NEW.DAT"), example_file);
    EXPECT_TRUE(shows_option_menu(run));
    EXPECT_EQ(run.keyboard.beeps(), 1);
}

TEST(SaveLedger, DeviceFaultLeavesTheOldFileAndReportsThePrinterMessage) {
    BankRun run;
    run.disk.put_file("OLD.DAT", "\"old\",1\r\n");
    load_june(run, example_file);
    answer(run, "3");
    answer(run, "OLD");
    run.disk.fail_next_write_with(err::device_fault);
    EXPECT_EQ(run.run().how, Ending::input_lost);

    EXPECT_EQ(run.disk.file("OLD.DAT"), "\"old\",1\r\n");
    // This error has a message of its own, shown in place of the numbered error line that the
    // other write errors get.
    const int message = row_holding(run, "########## ACTIVATE THE PRINTER #########");
    ASSERT_GT(message, 0);
    EXPECT_EQ(run.row(message + 1), padded(27, "PRESS A KEY TO CONTINUE."));
}

TEST(LoadLedger, SaveThenLoadGivesTheSameEntriesBalanceAndEntryZero) {
    // The first line is entry 0, which must survive the save and the load but stays out of the
    // balance: 900 - 250.75 = 649.25, where counting the 12.5 would give 661.75.
    const std::string with_entry_zero = "\"opening\",12.5\r\n\"C\",900\r\n\"417\",250.75\r\n";
    BankRun first;
    load_june(first, with_entry_zero);
    answer(first, "3");
    answer(first, "COPY");
    first.run();
    EXPECT_EQ(first.disk.file("COPY.DAT"), with_entry_zero);

    BankRun second;
    second.disk.put_file("COPY.DAT", *first.disk.file("COPY.DAT"));
    answer(second, "2");
    answer(second, "COPY");
    answer(second, "4");
    second.run();
    EXPECT_GT(row_holding(second, "649.25"), 0) << "the balance after both entries";
}

TEST(LoadLedger, LoadReplacesTheLedgerAndNamesTheFile) {
    BankRun run;
    load_june(run, example_file);
    EXPECT_EQ(run.run().how, Ending::input_lost);
    EXPECT_EQ(run.row(5), menu_file_row("JUNE.DAT", " 2"));
}

TEST(LoadLedger, ScreenOfTheLoadListsTheDataFiles) {
    BankRun run;
    for (const char* name : {"A.DAT", "B.DAT", "C.DAT", "D.DAT", "notes.txt"})
        run.disk.put_file(name, "");
    answer(run, "2");
    EXPECT_EQ(run.run().how, Ending::input_lost);
    EXPECT_EQ(run.row(1), padded(30, "LOADING IN DATA."));
    EXPECT_EQ(run.trimmed(2), "");
    EXPECT_EQ(run.row(3), padded(20, "DATA FILES ON DISC = "));
    EXPECT_EQ(run.trimmed(4), "/home/user");
    EXPECT_EQ(run.trimmed(5), "A       .DAT      B       .DAT      C       .DAT      D       .DAT");
    // Four names fill their row, which leaves an empty row before the free space; with fewer names
    // the free space follows directly, as on the save's screen above. notes.txt is not listed
    // because it is not a .DAT file.
    EXPECT_EQ(run.trimmed(6), "");
    EXPECT_EQ(run.trimmed(7), " 1000000 Bytes free");
    EXPECT_EQ(run.trimmed(10), name_question);
    EXPECT_EQ(run.trimmed(11), "?");
}

TEST(LoadLedger, QuestionBeforeLoadingSavesOnYOrY) {
    struct Case {
        const char* key;
        bool saves;
    };
    // A blank stands for any other key: it goes on to the load without saving, just as N does.
    for (const Case& c : {Case{"Y", true}, Case{"y", true}, Case{"N", false}, Case{" ", false}}) {
        BankRun run;
        run.disk.put_file("MAY.DAT", "\"\",0\r\n\"C\",1\r\n");
        load_june(run, example_file);
        answer(run, "2");
        run.keyboard.type(c.key);
        // The save's name is queued only when a save will ask for it; otherwise the load would
        // take BACKUP as the file to read.
        if (c.saves) answer(run, "BACKUP");
        answer(run, "MAY");
        EXPECT_EQ(run.run().how, Ending::input_lost) << c.key;
        EXPECT_EQ(run.disk.file("BACKUP.DAT").has_value(), c.saves) << c.key;
        if (c.saves) {
            EXPECT_EQ(run.disk.file("BACKUP.DAT"), example_file);
        }
        // MAY.DAT holds one entry and JUNE.DAT two, so the count shows which ledger is in memory.
        EXPECT_EQ(run.row(5), menu_file_row("MAY.DAT", " 1")) << c.key;
    }
}

TEST(LoadLedger, SlashAtTheNameQuestionKeepsLedgerAndFileName) {
    BankRun run;
    load_june(run, example_file);
    answer(run, "2");
    run.keyboard.type("N");
    answer(run, "/");
    EXPECT_EQ(run.run().how, Ending::input_lost);
    // The name changes only when a name is given, so leaving the question keeps JUNE.DAT on the
    // menu.
    EXPECT_EQ(run.row(5), menu_file_row("JUNE.DAT", " 2"));
}

TEST(LoadLedger, LowerCaseNameFindsTheFileOfOtherCase) {
    BankRun run;
    run.disk.put_file("JUNE.DAT", example_file);
    answer(run, "2");
    answer(run, "june");
    run.run();
    // The menu shows the name as typed, with .DAT added, and not the spelling found on the disk.
    EXPECT_EQ(run.row(5), menu_file_row("june.DAT", " 2"));
}

TEST(LoadLedger, FileShapes) {
    struct Case {
        std::string bytes;
        std::string entries;
    };
    // The load stops at the end mark \x1a and ignores the line after it. A single line is entry 0
    // and so counts as no entry, like an empty file, and 501 lines are the most that load.
    for (const Case& c : {Case{example_file + "\x1a\"junk\",1\r\n", " 2"},
                          Case{"\"C\",900\r\n", " 0"},
                          Case{"", " 0"},
                          Case{lines_of_one(501), " 500"}}) {
        BankRun run;
        load_june(run, c.bytes);
        EXPECT_EQ(run.run().how, Ending::input_lost);
        EXPECT_EQ(run.row(5), menu_file_row("JUNE.DAT", c.entries)) << c.bytes.size();
    }
}

TEST(LoadLedger, OneLineFileIsEntryZeroOfAnEmptyLedger) {
    BankRun run;
    load_june(run, "\"OPENING\",100\r\n");
    answer(run, "1");
    run.run();
    // New entries shows entry 0 while the ledger is empty.
    EXPECT_GT(row_holding(run, "OPENING"), 0);
}

TEST(LoadLedger, EmptyFileClearsEntryZero) {
    BankRun run;
    run.disk.put_file("EMPTY.DAT", "");
    load_june(run, "\"OPENING\",100\r\n\"C\",5\r\n");
    answer(run, "2");
    // The loaded ledger has one entry, so the program asks about saving first and needs this key
    // before the file name.
    run.keyboard.type("N");
    answer(run, "EMPTY");
    answer(run, "1");
    run.run();
    // A load that filled only the slots found in the file would leave OPENING in place, since an
    // empty file has no line for entry 0.
    EXPECT_EQ(row_holding(run, "OPENING"), 0);
    // New entries show entry 0 on row 3: an empty reference, no balance yet.
    EXPECT_EQ(run.row(3), row_of({{15, "No. 0"}, {50, "      0.00"}}));
}

TEST(LoadLedger, FileOfMoreThan501LinesIsRefusedAndChangesNothing) {
    BankRun run;
    // One line more than the 501 slots, the smallest file that must be refused.
    run.disk.put_file("BIG.DAT", lines_of_one(502));
    load_june(run, example_file);
    answer(run, "2");
    run.keyboard.type("N");
    answer(run, "BIG");
    EXPECT_EQ(run.run().how, Ending::input_lost);
    const int message = row_holding(run, "*** FILE HOLDS MORE THAN 500 ENTRIES - NOT LOADED ***");
    ASSERT_GT(message, 0);
    EXPECT_EQ(run.row(message), padded(20, "*** FILE HOLDS MORE THAN 500 ENTRIES - NOT LOADED ***"));
    EXPECT_EQ(run.row(message + 1), padded(27, "PRESS A KEY TO CONTINUE."));
}

TEST(LoadLedger, RefusedLongFileKeepsLedgerCountAndName) {
    BankRun run;
    run.disk.put_file("BIG.DAT", lines_of_one(502));
    load_june(run, example_file);
    answer(run, "2");
    run.keyboard.type("N");
    answer(run, "BIG");
    // This key ends the pause after the refusal, and the answers that follow go to the option
    // menu.
    run.keyboard.type(" ");
    answer(run, "3");
    answer(run, "AFTER");
    EXPECT_EQ(run.run().how, Ending::input_lost);
    // Saving is how the test looks at the ledger in memory: it still has JUNE's entries, with
    // nothing of the 502 lines read from BIG.DAT.
    EXPECT_EQ(run.disk.file("AFTER.DAT"), example_file);
    EXPECT_EQ(run.row(5), menu_file_row("AFTER.DAT", " 2"));
}

TEST(LoadLedger, MissingFileBeepsReportsAndWaits) {
    BankRun run;
    // With a data file on the disk the listing is not empty, so this is the plain case of a wrong
    // name; the test with an empty directory below ends differently.
    run.disk.put_file("JUNE.DAT", example_file);
    answer(run, "2");
    answer(run, "NONE");
    EXPECT_EQ(run.run().how, Ending::input_lost);
    EXPECT_EQ(run.keyboard.beeps(), 1);
    const int typed = row_holding(run, "? NONE");
    ASSERT_GT(typed, 0);
    EXPECT_EQ(run.trimmed(typed + 1), "");
    EXPECT_EQ(run.trimmed(typed + 2), "########## NO SUCH FILE ABOVE!! #########");
    EXPECT_EQ(run.row(typed + 3), padded(27, "PRESS A KEY TO CONTINUE."));
}

TEST(LoadLedger, NoDataFilesThenAMissingNameRestartsTheProgram) {
    // Both runs need the same keys: one stops at the pause to show the screen, the other goes past
    // it.
    const auto load_none = [](BankRun& run) {
        answer(run, "2");
        answer(run, "NONE");
    };
    BankRun run;
    load_none(run);
    EXPECT_EQ(run.run().how, Ending::input_lost);
    EXPECT_EQ(run.trimmed(4), "/home/user");
    EXPECT_EQ(run.trimmed(5), "*** NO PREVIOUS DATA FILES ***");
    EXPECT_EQ(run.trimmed(8), name_question);
    EXPECT_EQ(run.trimmed(9), "? NONE");
    EXPECT_EQ(run.trimmed(11), "########## NO SUCH FILE ABOVE!! #########");
    EXPECT_EQ(run.keyboard.beeps(), 1) << "no beep for the empty listing";

    BankRun restarted;
    load_none(restarted);
    restarted.keyboard.type(" ");
    EXPECT_TRUE(restarted.run().restarted);
    // The one drawing is the menu where option 2 was chosen, so the key led to the restart and not
    // back to the menu.
    EXPECT_EQ(menu_draws(restarted), 1);
}

}  // namespace
}  // namespace abacora::testing
