/*
 * Turns the arguments after the program's name into one CommandLineAnswer, without printing or
 * opening anything itself. A single pass walks the arguments in order: a help or version option,
 * or an argument that can't be used, returns at once, while an export request is only remembered,
 * so that a later argument can still turn the whole line into a refusal. Options are matched by
 * prefix, the export option apart from the table because it takes a value. When the pass ends
 * without a return, the answer is the remembered export or the default one, which starts the
 * program.
 */
#include "program/command_line.h"

#include <optional>
#include <utility>

namespace abacora {

namespace {

constexpr std::string_view program_name = "abacora";
// GNU programs leave 2 for a command line they cannot use.
constexpr int usage_status = 2;
// Serves twice: as the whole argument that ends the options, and as the prefix that a long option
// must have.
constexpr std::string_view end_of_options = "--";

constexpr std::string_view help_text =
    "Usage: abacora [OPTION]\n"
    "  or:  abacora --export FILE\n"
    "Desk calculation at a text terminal of at least 80 x 25 characters: a\n"
    "recall adder that keeps every figure on a tape of up to 1000 lines, a\n"
    "six-column adder whose sheet is printed by copying the screen, and a bank\n"
    "statement reconciliation that keeps its ledgers in *.DAT files in the\n"
    "current directory. Everything after the start is done from the keyboard.\n"
    "A menu takes its choice as one key, or as a number and Enter after \"?\".\n"
    "Each tool's menu leads back to the main menu, where 4 ends the program.\n"
    "\n"
    "      --export FILE  write the ledger of the data file FILE as CSV on\n"
    "                     standard output and exit; it needs no terminal\n"
    "      --help         display this help and exit\n"
    "      --version      output version information and exit\n"
    "\n"
    "The CSV has the columns entry, reference, kind (credit or cheque), amount\n"
    "and balance, a row for each entry, lines ended by CR LF. For june.DAT\n"
    "holding the lines \"\",0 and \"C\",900 and \"417\",250.75,\n"
    "'abacora --export june.DAT' writes\n"
    "  entry,reference,kind,amount,balance\n"
    "  1,C,credit,900.00,900.00\n"
    "  2,417,cheque,250.75,649.25\n"
    "\n"
    "Environment:\n"
    "  ABACORA_PRINTER  where printing goes: a device or file that is appended\n"
    "                   to, or |COMMAND to pipe it into a command; unset, the\n"
    "                   file PRINTER.PRN in the current directory\n"
    "  ABACORA_TONES    on (or unset): tones on the sound output, else on the\n"
    "                   Linux console's bell; console: on the console's bell;\n"
    "                   off: no tones; the beep is the terminal bell always\n"
    "  ESCDELAY         milliseconds that Esc waits for the rest of a key's\n"
    "                   sequence before it counts as the Esc key (default 50)\n"
    "  NO_COLOR         when set and not empty, draw without colours, with\n"
    "                   reverse and bold where the colours stand out\n"
    "\n"
    "Exit status: 0 when the program ends itself (from a menu, at its stop or\n"
    "after an error report) and after an export; 1 when standard input is not\n"
    "a terminal, the terminal type cannot place the cursor and clear the\n"
    "screen or ABACORA_TONES is none of on, off and console, or when the file\n"
    "to export does not load (the reason on standard error); 2 for a bad\n"
    "command line; 128 and the number of a signal that ends it.\n";

constexpr std::string_view licence_text =
    "Licence: MIT. This is free software: you are free to change and\n"
    "redistribute it. There is NO WARRANTY, to the extent permitted by law.\n";

struct LongOption {
    std::string_view name;
    CommandLineAnswer (*answer)();
};

// The braces fill CommandLineAnswer by position, here and in the other answers, so the order of
// its fields matters.
CommandLineAnswer help() { return {false, std::string(help_text), "", 0, std::nullopt}; }

CommandLineAnswer version() {
    return {false, std::string(program_name) + " " + ABACORA_VERSION + "\n" + std::string(licence_text), "", 0,
            std::nullopt};
}

// The first match wins. The names differ from each other and from the export option in their first
// letter, so one letter after the dashes is enough; a new name sharing that letter would make the
// order of the tests decide.
constexpr LongOption long_options[] = {{"--help", help}, {"--version", version}};

CommandLineAnswer refusal(const std::string& reason) {
    return {false, "",
            std::string(program_name) + ": " + reason + "\nTry '" + std::string(program_name) +
                " --help' for more information.\n",
            usage_status, std::nullopt};
}

// The option that takes a file, as the next argument or after "=".
constexpr std::string_view export_option = "--export";
constexpr char argument_mark = '=';

// Whether a long argument names or shortens an option: "--" and a letter at
// least, then a prefix of the name.
bool names(std::string_view argument, std::string_view option_name) {
    // The argument must be longer than "--", which would otherwise be a prefix of every name.
    // "--he" passes for "--help"; "--helpx" does not.
    return argument.size() > end_of_options.size() && argument.starts_with(end_of_options) &&
           option_name.starts_with(argument);
}

// The option that a long argument names or shortens, none when it names no
// option.
const LongOption* long_option_named(std::string_view argument) {
    for (const LongOption& option : long_options)
        if (names(argument, option.name)) return &option;
    return nullptr;
}

// A lone "-" counts as an operand, and the size test keeps front() off an empty argument.
bool is_option(std::string_view argument) { return argument.size() > 1 && argument.front() == '-'; }

}  // namespace

CommandLineAnswer answer_command_line(std::span<const std::string_view> arguments) {
    bool options_ended = false;
    std::optional<std::string> export_file;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        // Without "=", find gives npos and the name is the whole argument.
        const std::string_view name = argument.substr(0, argument.find(argument_mark));
        if (!options_ended && argument == end_of_options) {
            options_ended = true;
        } else if (options_ended || export_file || !is_option(argument)) {
            // Once a file is remembered, even a real option ends here: "--export a --help" is
            // refused.
            return refusal("extra operand '" + std::string(argument) + "'");
        } else if (names(name, export_option)) {
            // A shorter name means that "=" was found. In "--export=june.DAT" the name has 8
            // characters, so the file starts at index 9; "--export=" gives an empty name, which
            // still counts as a file.
            if (name.size() < argument.size()) {
                export_file = std::string(argument.substr(name.size() + 1));
            } else if (i + 1 < arguments.size()) {
                // The next argument is taken whatever it looks like, so "--export --help" names a
                // file "--help". The increment keeps the loop from reading it again.
                export_file = std::string(arguments[++i]);
            } else {
                return refusal("option '" + std::string(export_option) + "' requires an argument");
            }
        } else if (const LongOption* option = long_option_named(argument)) {
            // The match used the whole argument, so "--help=x" is not help but unrecognized.
            return option->answer();
        } else {
            return refusal("unrecognized option '" + std::string(argument) + "'");
        }
    }
    if (export_file) return {false, "", "", 0, std::move(export_file)};
    // Reached with no arguments or with "--" alone.
    return {};
}

}  // namespace abacora
