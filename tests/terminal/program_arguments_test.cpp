// The built program started without a terminal to read: --help and
// --version answer on standard output alone, without a byte for the
// terminal; --export writes a data file's ledger as CSV there, or refuses
// the file with status 1; anything else is refused on standard error with
// status 2; and with no argument the program refuses to start, with status
// 1.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <sys/wait.h>

#include "tests/terminal/pty_process.h"

namespace abacora::testing {
namespace {

// What one run left behind. The status stays -1 when there is no exit status to report.
struct Outcome {
    int status = -1;
    std::string output;
    std::string errors;
};

// Binary mode keeps CR LF as it stands, which the exact comparisons rely on. A file that cannot be
// opened reads as an empty string.
std::string file_text(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Replaces any earlier content. The stream is a temporary, so the file is flushed and closed by
// the end of the statement, before a program is started on it.
void put(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// Each line ends with CR LF in the file and in the CSV alike.
constexpr const char* hand_made_ledger =
    "\"\",0\r\n"
    "\"C\",1200000\r\n"
    "\"101\",250.5\r\n"
    "\"c\",99.99\r\n"
    "\"rent, June\",800\r\n"
    "\" two  blanks \",-25.25\r\n"
    "\"417\",1E+07\r\n";
// The first line of the ledger gives no entry; C and c are credits and add, the rest are cheques
// and subtract. The balances carry single-precision rounding: 1199749.50 + 99.99 is 1199849.49,
// but floats of that size lie 0.125 apart, so 1199849.50 is expected. In the last row 1199074.75 -
// 10000000 is -8800925.25, where floats lie 1 apart, hence -8800925.00. Only the reference that
// holds a comma is quoted, and blanks in a reference are kept.
constexpr const char* its_csv =
    "entry,reference,kind,amount,balance\r\n"
    "1,C,credit,1200000.00,1200000.00\r\n"
    "2,101,cheque,250.50,1199749.50\r\n"
    "3,c,credit,99.99,1199849.50\r\n"
    "4,\"rent, June\",cheque,800.00,1199049.50\r\n"
    "5, two  blanks ,cheque,-25.25,1199074.75\r\n"
    "6,417,cheque,10000000.00,-8800925.00\r\n";

class ProgramArgumentsTest : public ::testing::Test {
protected:
    // Runs the program through the shell, which passes its exit status on. `arguments` goes into
    // the command unquoted, so callers put single quotes around paths. Each run overwrites the
    // captured output of the one before, and standard input is /dev/null, hence never a terminal.
    Outcome run(const std::string& arguments) {
        const std::string out = directory.path() + "/out";
        const std::string err = directory.path() + "/err";
        const std::string command =
            "'" + std::string(ABACORA_BINARY) + "' " + arguments + " >'" + out + "' 2>'" + err + "' </dev/null";
        const int wait_status = std::system(command.c_str());
        return {WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1, file_text(out), file_text(err)};
    }

    // GoogleTest builds a new fixture for each test, so no test sees files left by another.
    TemporaryDirectory directory;
};

TEST_F(ProgramArgumentsTest, HelpAndVersionPrintOnStandardOutputAndSucceed) {
    const Outcome help = run("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.output.starts_with("Usage: abacora [OPTION]\n")) << help.output;
    EXPECT_EQ(help.errors, "");

    const Outcome version = run("--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_TRUE(version.output.starts_with("abacora 1.0.0\n")) << version.output;
    // Escape starts the terminal's control sequences, so its absence shows that no screen setup
    // was written.
    EXPECT_EQ(version.output.find('\x1b'), std::string::npos) << "terminal bytes on standard output";
}

TEST_F(ProgramArgumentsTest, AnyOtherArgumentIsRefusedWithStatusTwo) {
    const Outcome refused = run("--colour");
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.output, "");
    EXPECT_EQ(refused.errors,
              "abacora: unrecognized option '--colour'\nTry 'abacora --help' for more information.\n");
}

TEST_F(ProgramArgumentsTest, ExportWritesTheLedgerAsCsvAndLeavesTheFileAsItWas) {
    namespace fs = std::filesystem;
    const std::string ledger = directory.path() + "/june.DAT";
    const std::string cut = directory.path() + "/cut.DAT";
    put(ledger, hand_made_ledger);
    put(cut, "\"\",0\r\n\"417\"");
    // A year back, so that even a rewrite with the same bytes would show as a changed modification
    // time.
    const auto long_ago = fs::file_time_type::clock::now() - std::chrono::hours(24 * 365);
    for (const std::string& path : {ledger, cut}) fs::last_write_time(path, long_ago);

    const Outcome exported = run("--export '" + ledger + "'");
    EXPECT_EQ(exported.status, 0);
    EXPECT_EQ(exported.output, its_csv);
    EXPECT_EQ(exported.errors, "");

    // Also covers the form with an equals sign, where the run above gave the file as a separate
    // argument.
    const Outcome refused = run("--export='" + cut + "'");
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.output, "");
    EXPECT_EQ(refused.errors, "abacora: " + cut + ": line 2: Input past end of file (error 62)\n");

    EXPECT_EQ(file_text(ledger), hand_made_ledger);
    EXPECT_EQ(file_text(cut), "\"\",0\r\n\"417\"");
    for (const std::string& path : {ledger, cut}) EXPECT_EQ(fs::last_write_time(path), long_ago) << path;
    // june.DAT, cut.DAT, out and err make four; a backup or temporary file left by the export
    // would make five.
    EXPECT_EQ(std::distance(fs::directory_iterator(directory.path()), fs::directory_iterator()), 4)
        << "only the two files and the captured output";
}

TEST_F(ProgramArgumentsTest, ExportOfAFileThatWouldNotLoadIsRefusedWithStatusOne) {
    std::string long_file;
    for (int line = 0; line < 502; ++line) long_file += "\"417\",1\r\n";
    put(directory.path() + "/LONG.DAT", long_file);
    struct Case {
        std::string file;
        std::string reason;
    };
    // NONE.DAT is never created, and the second case hands over the directory itself in place of a
    // file.
    const Case cases[] = {
        {directory.path() + "/NONE.DAT", "line 1: File not found (error 53)"},
        {directory.path(), "line 1: Path/File access error (error 75)"},
        {directory.path() + "/LONG.DAT", "line 502: more than 500 entries"},
    };
    for (const Case& c : cases) {
        const Outcome refused = run("--export '" + c.file + "'");
        EXPECT_EQ(refused.status, 1) << c.file;
        EXPECT_EQ(refused.output, "") << c.file;
        EXPECT_EQ(refused.errors, "abacora: " + c.file + ": " + c.reason + "\n");
    }
    // A missing argument is a mistake in the command line, so it gives status 2 and the hint,
    // unlike the files above, which give 1.
    const Outcome without_file = run("--export");
    EXPECT_EQ(without_file.status, 2);
    EXPECT_EQ(without_file.errors,
              "abacora: option '--export' requires an argument\nTry 'abacora --help' for more information.\n");
}

TEST_F(ProgramArgumentsTest, ExportRefusesWhatNoSaveWritesItsOwnCsvAndAnyText) {
    const std::string csv = directory.path() + "/june.csv";
    put(csv, its_csv);
    const Outcome own_csv = run("--export '" + csv + "'");
    EXPECT_EQ(own_csv.status, 1);
    EXPECT_EQ(own_csv.output, "");
    EXPECT_EQ(own_csv.errors, "abacora: " + csv + ": line 1: not a line of a data file\n");

    // Whatever this machine's accounts and the program's own bytes are, no
    // save wrote them.
    for (const std::string file : {"/etc/passwd", ABACORA_BINARY}) {
        const Outcome refused = run("--export '" + file + "'");
        EXPECT_EQ(refused.status, 1) << file;
        EXPECT_EQ(refused.output, "") << file;
        // Only the start of the message is checked, because the line number and the reason depend
        // on what these files hold.
        EXPECT_TRUE(refused.errors.starts_with("abacora: " + file + ": line ")) << refused.errors;
    }
}

TEST_F(ProgramArgumentsTest, ExportOnATerminalLeavesTheTerminalAlone) {
    put(directory.path() + "/june.DAT", hand_made_ledger);
    // The relative name is found because the child changes to `directory` before it runs the
    // program.
    PtyProcess program(ABACORA_BINARY, {"--export", "june.DAT"}, 25, 80, "xterm-256color", directory.path());
    const auto status = program.wait_for_end();
    ASSERT_TRUE(status);
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
    // The program may end with output still waiting in the terminal, so the rest is read before
    // the comparison.
    program.read_rest();
    // The terminal turns each line feed into CR LF, so each line ends CR CR LF.
    std::string on_terminal;
    for (const char c : std::string(its_csv)) on_terminal += c == '\n' ? std::string("\r\n") : std::string(1, c);
    // The whole output is compared, so a single control sequence before or after the CSV would
    // fail the test.
    EXPECT_EQ(program.output(), on_terminal);
}

TEST_F(ProgramArgumentsTest, StandardInputThatIsNoTerminalIsRefusedWithStatusOne) {
    // With no arguments the program would start its screen, but `run` gives it /dev/null for a
    // keyboard.
    const Outcome refused = run("");
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.output, "");
    EXPECT_EQ(refused.errors, "abacora: standard input is not a terminal\n");
}

}  // namespace
}  // namespace abacora::testing
