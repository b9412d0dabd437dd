// The command line: --help and --version answer on standard output, --export
// names a file to export, anything else is refused on standard error with
// status 2, and only no argument starts the program.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "program/command_line.h"

namespace abacora {
namespace {

// The views point at string literals, which outlive the call, so a test can write its arguments as
// a braced list and keep the answer.
CommandLineAnswer answer_to(std::vector<std::string_view> arguments) { return answer_command_line(arguments); }

bool contains(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

// A lone "--" closes the options with no operand behind it, so it counts as no argument at all.
TEST(CommandLine, NoArgumentsOrOnlyTheEndOfOptionsStartTheProgram) {
    // The vector type is spelled out twice because a range of bare braces gives the loop no
    // element type to deduce.
    for (const auto& arguments : {std::vector<std::string_view>{}, std::vector<std::string_view>{"--"}}) {
        const CommandLineAnswer answer = answer_to(arguments);
        EXPECT_TRUE(answer.starts_program);
        EXPECT_EQ(answer.output, "");
        EXPECT_EQ(answer.errors, "");
    }
}

TEST(CommandLine, HelpShowsUsageOptionsAndEnvironmentOnStandardOutput) {
    const CommandLineAnswer answer = answer_to({"--help"});
    EXPECT_FALSE(answer.starts_program);
    EXPECT_EQ(answer.exit_status, 0);
    EXPECT_EQ(answer.errors, "");
    EXPECT_TRUE(answer.output.starts_with("Usage: abacora [OPTION]\n")) << answer.output;
    // Only the presence of each part is checked, so the help's wording and order can change as
    // long as the options, the environment variables and these hints stay in it.
    for (std::string_view part :
         {"--export FILE", "--help", "--version", "ABACORA_PRINTER", "ABACORA_TONES", "ESCDELAY", "NO_COLOR", "*.DAT",
          "4 ends the program"})
        EXPECT_TRUE(contains(answer.output, part)) << part;
    EXPECT_TRUE(answer.output.ends_with("\n"));
}

TEST(CommandLine, VersionNamesTheProgramAndItsLicence) {
    const CommandLineAnswer answer = answer_to({"--version"});
    EXPECT_FALSE(answer.starts_program);
    EXPECT_EQ(answer.exit_status, 0);
    EXPECT_EQ(answer.errors, "");
    EXPECT_TRUE(answer.output.starts_with("abacora 1.0.0\n")) << answer.output;
    EXPECT_TRUE(contains(answer.output, "Licence"));
}

// The shortening works one way: a prefix of an option's name stands for it, while a longer word
// such as "--helpme" is refused in the table below.
TEST(CommandLine, LongOptionsMayBeShortenedToAPrefix) {
    EXPECT_EQ(answer_to({"--h"}).output, answer_to({"--help"}).output);
    EXPECT_EQ(answer_to({"--vers"}).output, answer_to({"--version"}).output);
}

// Arguments are taken from left to right and the first one that settles the answer ends the
// reading. "--bogus" after "--help" is therefore never complained of, and before it gives status
// 2.
TEST(CommandLine, TheFirstArgumentThatDecidesWins) {
    EXPECT_EQ(answer_to({"--help", "--bogus"}).exit_status, 0);
    EXPECT_EQ(answer_to({"--bogus", "--help"}).exit_status, 2);
    EXPECT_EQ(answer_to({"--version", "--help"}).output, answer_to({"--version"}).output);
}

TEST(CommandLine, AnythingElseIsRefusedWithStatusTwo) {
    struct Case {
        std::vector<std::string_view> arguments;
        std::string first_line;
    };
    // An option that takes no value is refused together with its "=yes", and the message quotes
    // the whole argument. After "--" even "--help" is an operand. Once --export has its file,
    // whatever follows is an extra operand, option or not, except the closing "--" accepted in the
    // next test.
    const Case cases[] = {
        {{"--bogus"}, "abacora: unrecognized option '--bogus'"},
        {{"--helpme"}, "abacora: unrecognized option '--helpme'"},
        {{"--help=yes"}, "abacora: unrecognized option '--help=yes'"},
        {{"-h"}, "abacora: unrecognized option '-h'"},
        {{"---help"}, "abacora: unrecognized option '---help'"},
        {{"JUNE.DAT"}, "abacora: extra operand 'JUNE.DAT'"},
        {{"-"}, "abacora: extra operand '-'"},
        {{"--", "--help"}, "abacora: extra operand '--help'"},
        {{"--export"}, "abacora: option '--export' requires an argument"},
        {{"--exportx=june.DAT"}, "abacora: unrecognized option '--exportx=june.DAT'"},
        {{"--export", "june.DAT", "july.DAT"}, "abacora: extra operand 'july.DAT'"},
        {{"--export=june.DAT", "--help"}, "abacora: extra operand '--help'"},
        {{"--", "--export", "june.DAT"}, "abacora: extra operand '--export'"},
    };
    for (const Case& c : cases) {
        const CommandLineAnswer answer = answer_to(c.arguments);
        EXPECT_FALSE(answer.starts_program) << c.first_line;
        EXPECT_EQ(answer.exit_status, 2) << c.first_line;
        EXPECT_EQ(answer.output, "") << c.first_line;
        // The message and the hint must be the whole of the error text, so a second complaint
        // about a later argument would fail here.
        EXPECT_EQ(answer.errors, c.first_line + "\nTry 'abacora --help' for more information.\n");
    }
}

TEST(CommandLine, ExportTakesTheNextArgumentOrTheTextAfterTheEqualsSignAsItsFile) {
    struct Case {
        std::vector<std::string_view> arguments;
        std::string file;
    };
    // The text is split at the first equals sign only, so "--e=x=y" names the file "x=y". The
    // argument after a bare --export is taken as it stands, even when it looks like an option.
    // "--export=" gives an empty name, which still differs from no name: comparing an empty
    // optional with "" would fail.
    const Case cases[] = {
        {{"--export", "june.DAT"}, "june.DAT"},
        {{"--export=june.DAT"}, "june.DAT"},
        {{"--ex", "a/b c.DAT"}, "a/b c.DAT"},
        {{"--e=x=y"}, "x=y"},
        {{"--export", "--help"}, "--help"},
        {{"--export="}, ""},
        {{"--export", "june.DAT", "--"}, "june.DAT"},
    };
    for (const Case& c : cases) {
        const CommandLineAnswer answer = answer_to(c.arguments);
        EXPECT_FALSE(answer.starts_program) << c.file;
        EXPECT_EQ(answer.export_file, c.file);
    }
    EXPECT_EQ(answer_to({"--help", "--export", "june.DAT"}).output, answer_to({"--help"}).output);
    // Without --export the optional stays empty, which is how a caller tells the two requests
    // apart.
    EXPECT_EQ(answer_to({"--help"}).export_file, std::nullopt);
}

}  // namespace
}  // namespace abacora
