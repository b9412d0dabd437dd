/*
 * Settles what the program does with its arguments and returns texts and an exit status, printing
 * nothing itself. The arguments are walked in order, and the first one other than the
 * end-of-options mark decides. An option is looked up by prefix in a table whose entry builds the
 * answer; whatever finds no entry becomes a refusal.
 */
#include "shell/command_line.h"

namespace abacora {

namespace {

constexpr std::string_view program_name = "abacora";
// GNU programs leave 2 for a command line they cannot use.
constexpr int usage_status = 2;
constexpr std::string_view end_of_options = "--";

constexpr std::string_view help_text =
    "Usage: abacora [OPTION]\n"
    "Desk calculation at a text terminal of at least 80 x 25 characters: a\n"
    "recall adder that keeps every figure on a tape of up to 1000 lines, a\n"
    "six-column adder whose sheet is printed by copying the screen, and a bank\n"
    "statement reconciliation that keeps its ledgers in *.DAT files in the\n"
    "current directory. Everything after the start is done from the keyboard.\n"
    "\n"
    "      --help     display this help and exit\n"
    "      --version  output version information and exit\n"
    "\n"
    "Environment:\n"
    "  ABACORA_PRINTER  where printing goes: a device or file that is appended\n"
    "                   to, or |COMMAND to pipe it into a command; unset, the\n"
    "                   file PRINTER.PRN in the current directory\n"
    "  ESCDELAY         milliseconds that Esc waits for the rest of a key's\n"
    "                   sequence before it counts as the Esc key (default 50)\n"
    "  NO_COLOR         when set and not empty, draw without colours, with\n"
    "                   reverse and bold where the colours stand out\n"
    "\n"
    "Exit status: 0 when the program ends itself (from a menu, at its stop or\n"
    "after an error report); 1 when standard input is not a terminal or the\n"
    "terminal type cannot place the cursor and clear the screen; 2 for a bad\n"
    "command line; 128 and the number of a signal that ends it.\n";

constexpr std::string_view licence_text =
    "Licence: MIT. This is free software: you are free to change and\n"
    "redistribute it. There is NO WARRANTY, to the extent permitted by law.\n";

struct LongOption {
    std::string_view name;
    CommandLineAnswer (*answer)();
};

CommandLineAnswer help() { return {false, std::string(help_text), "", 0}; }

CommandLineAnswer version() {
    return {false, std::string(program_name) + " " + ABACORA_VERSION + "\n" + std::string(licence_text), "", 0};
}

// The names differ in their first letter, so a prefix fits one at most. With a "--verbose" added
// at the end, "--ver" would still pick --version, the earlier entry.
constexpr LongOption long_options[] = {{"--help", help}, {"--version", version}};

// An operand x gives "abacora: extra operand 'x'" and the hint line, all as error text; the
// standard output text stays empty.
CommandLineAnswer refusal(const std::string& reason) {
    return {false, "",
            std::string(program_name) + ": " + reason + "\nTry '" + std::string(program_name) +
                " --help' for more information.\n",
            usage_status};
}

// The option that a long argument names or shortens, none when it names no
// option: "--" and a letter at least, then a prefix of one name.
const LongOption* long_option_named(std::string_view argument) {
    // The length test keeps a bare "--", which is a prefix of every name, from picking the first
    // entry.
    if (argument.size() <= end_of_options.size() || !argument.starts_with(end_of_options)) return nullptr;
    // The argument must be a prefix of the name, not the reverse: "--he" finds --help, but
    // "--helpme" finds nothing.
    for (const LongOption& option : long_options)
        if (option.name.starts_with(argument)) return &option;
    return nullptr;
}

// A lone "-" is no option and is refused as an operand; "-h" is one and is refused as
// unrecognized.
bool is_option(std::string_view argument) { return argument.size() > 1 && argument.front() == '-'; }

}  // namespace

CommandLineAnswer answer_command_line(std::span<const std::string_view> arguments) {
    bool options_ended = false;
    for (const std::string_view argument : arguments) {
        // Only the first "--" is skipped; after it a second "--" or even "--help" is refused as an
        // operand.
        if (!options_ended && argument == end_of_options) {
            options_ended = true;
        } else if (!options_ended && is_option(argument)) {
            if (const LongOption* option = long_option_named(argument)) return option->answer();
            return refusal("unrecognized option '" + std::string(argument) + "'");
        } else {
            return refusal("extra operand '" + std::string(argument) + "'");
        }
    }
    // Reached with no arguments or a single "--"; the default answer starts the program.
    return {};
}

}  // namespace abacora
