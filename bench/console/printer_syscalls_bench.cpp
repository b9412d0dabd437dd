// The system calls that printing costs on the real printer port: a full tape
// printed in columns and a ledger of 150 entries. Each printout runs the whole
// program on the headless console in a child process, printing to a file in a
// fresh temporary directory; the parent follows the child with ptrace and
// counts every system call the child enters between two marks, by number.
// The printed file is then checked against the printout's computed size, so
// a run that printed nothing cannot pass for a cheap one.
//
// The marks: the parent opens /dev/null before forking, and the child writes
// zero bytes to that descriptor just before it starts the program and again
// just after the program has ended (which closes the printer). The program
// knows nothing of that descriptor, so the parent counts the calls between
// the first such write and the second, neither included. Start-up, the key
// script and the memory the child sets up stay outside; the program's run up
// to the printout (typing the tape, loading the ledger) is inside, but makes
// no system call on the headless console.

#if !defined(__x86_64__)
#error "printer_syscalls_bench reads the system call number from orig_rax, which only x86_64 has"
#endif

#include <fcntl.h>
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/user.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "console/console.h"
#include "testing/headless_platform.h"
#include "testing/memory_file_system.h"
#include "console/number_forms.h"
#include "system/process/printer_port.h"
#include "program/startup.h"

namespace abacora {
namespace {

namespace fs = std::filesystem;

constexpr const char* printer_variable = "ABACORA_PRINTER";
constexpr std::size_t line_end = 2;  // 13, 10

// ---- The full tape ------------------------------------------------------------

constexpr const char* recall_adder_key = "1";
constexpr const char* column_printout_choice = "2";
constexpr int full_tape_figures = 999;  // slot 1 is the starting total
constexpr const char* tape_figure = "1";
constexpr float tape_total = full_tape_figures;  // of ones
constexpr std::size_t cells_per_row = 5;
constexpr std::size_t tape_rows = (full_tape_figures + 1) / cells_per_row;
constexpr std::size_t cell_width = 14;  // "###,###,###.##"
constexpr std::string_view listing_title = "LISTING IN VERTICAL COLUMS.";
constexpr std::size_t listing_title_column = 20;
constexpr std::string_view starting_total_mark = "=T\b\b";
constexpr std::string_view final_total_label = "Final Total=";
constexpr std::size_t final_total_column = 28;
constexpr std::size_t escape_and_form_feed = 2;

// "1" at the title screen, then 999 figures: the tape is full and the
// final-total menu comes by itself; choice 2 prints it. Then the keys run out.
void type_full_tape(HeadlessPlatform& keyboard, MemoryFileSystem&) {
    keyboard.type(recall_adder_key);
    for (int i = 0; i < full_tape_figures; ++i) keyboard.type_line(tape_figure);
    keyboard.type_line(column_printout_choice);
}

// A carriage return and a line end, the title, 200 rows of five cells with
// the mark after slot 1, an empty line, the final total, escape and form feed.
std::size_t full_tape_bytes() {
    const std::size_t opening = 2 * line_end;
    const std::size_t title = listing_title_column - 1 + listing_title.size() + line_end;
    const std::size_t cells =
        tape_rows * (cells_per_row * cell_width + line_end) + starting_total_mark.size();
    const std::size_t empty_line = line_end;
    const std::size_t total =
        final_total_column - 1 + final_total_label.size() + free_format(tape_total).size() + line_end;
    return opening + title + cells + empty_line + total + escape_and_form_feed + line_end;
}

// ---- The ledger -----------------------------------------------------------------

constexpr const char* bank_key = "3";
constexpr const char* load_option = "2";
constexpr const char* ledger_name = "JUNE";
constexpr const char* ledger_file_name = "JUNE.DAT";
constexpr const char* printout_option = "5";
constexpr int ledger_entries = 150;
constexpr const char* ledger_reference = "REF";
constexpr const char* ledger_amount = "12.5";
constexpr int entries_per_pause = 22;
constexpr std::string_view ledger_heading = "ENTRY  CHEQUE/CREDIT         AMOUNT         BALANCE";
constexpr std::size_t ledger_column = 5;
constexpr std::string_view number_separator = " = ";
constexpr std::size_t reference_column = 12;
constexpr std::size_t balance_last_column = 54;

// Entry 0 and then the entries, as a save writes them.
std::string ledger_file() {
    std::string text = "\"\",0\r\n";
    for (int n = 1; n <= ledger_entries; ++n)
        text += "\"" + std::string(ledger_reference) + "\"," + ledger_amount + "\r\n";
    return text;
}

// The bank tool loads the ledger and prints it; the listing waits for a key
// after every 22nd entry and at its end. Then the keys run out.
void type_ledger_printout(HeadlessPlatform& keyboard, MemoryFileSystem& disk) {
    disk.put_file(ledger_file_name, ledger_file());
    keyboard.type(bank_key);
    keyboard.type_line(load_option);
    keyboard.type_line(ledger_name);
    keyboard.type_line(printout_option);
    keyboard.type(std::string(ledger_entries / entries_per_pause + 1, 'x'));
}

// Every entry's line ends with its balance; from entry 100 on the number and
// " = " reach the reference column, so the reference starts a new line.
std::size_t ledger_line_bytes(int n) {
    const std::size_t number_end =
        ledger_column - 1 + free_format(static_cast<float>(n)).size() + number_separator.size();
    const std::size_t broken = number_end >= reference_column ? number_end + line_end : 0;
    return broken + balance_last_column + line_end;
}

// The heading, the entries' lines, and a carriage return with a line end.
std::size_t ledger_bytes() {
    std::size_t bytes = ledger_column - 1 + ledger_heading.size() + line_end;
    for (int n = 1; n <= ledger_entries; ++n) bytes += ledger_line_bytes(n);
    return bytes + 2 * line_end;
}

// ---- Scenarios ------------------------------------------------------------------

struct Scenario {
    const char* title;
    const char* printer_file;
    void (*type_keys)(HeadlessPlatform&, MemoryFileSystem&);
    std::size_t (*expected_bytes)();
};

const Scenario scenarios[] = {
    {"Full tape printed in columns (999 figures)", "tape.prn", type_full_tape, full_tape_bytes},
    {"Ledger printout (150 entries)", "ledger.prn", type_ledger_printout, ledger_bytes},
};

// ---- The traced child -----------------------------------------------------------

constexpr int child_ok = 0;
constexpr int child_ended_wrongly = 1;

void mark(int mark_fd) {
    const char nothing = 0;
    if (::write(mark_fd, &nothing, 0) != 0) _exit(child_ended_wrongly);
}

// Runs in the child: stops until the parent follows it, then runs the
// program between the marks. The keys run out at the end, as a user stops.
[[noreturn]] void run_traced(const Scenario& scenario, int mark_fd) {
    if (ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) _exit(child_ended_wrongly);
    raise(SIGSTOP);
    HeadlessPlatform keyboard;
    MemoryFileSystem disk;
    scenario.type_keys(keyboard, disk);
    const auto printer = printer_port_from_environment();
    Console console(keyboard, *printer, disk);
    mark(mark_fd);
    const ProgramExit exit = run_program(console);
    mark(mark_fd);
    _exit(exit.how == Ending::input_lost ? child_ok : child_ended_wrongly);
}

// ---- The tracer -----------------------------------------------------------------

using SyscallCounts = std::map<long, long>;

bool is_mark(const user_regs_struct& registers, int mark_fd) {
    return registers.orig_rax == SYS_write && registers.rdi == static_cast<unsigned long long>(mark_fd) &&
           registers.rdx == 0;
}

enum class Stop { system_call, signal, ended };

// Resumes the child to its next stop, passing on the signal it was last
// stopped with, if any.
Stop next_stop(pid_t child, int& pending_signal) {
    ptrace(PTRACE_SYSCALL, child, nullptr, pending_signal);
    pending_signal = 0;
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFSTOPPED(status)) return Stop::ended;
    if (WSTOPSIG(status) == (SIGTRAP | 0x80)) return Stop::system_call;
    pending_signal = WSTOPSIG(status);
    return Stop::signal;
}

// Counts the calls the child enters between its two marks, then lets it go
// on untraced. Nothing when it ends before the second mark.
std::optional<SyscallCounts> count_between_marks(pid_t child, int mark_fd) {
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFSTOPPED(status)) return std::nullopt;
    ptrace(PTRACE_SETOPTIONS, child, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL);
    SyscallCounts counts;
    bool counting = false;
    bool at_entry = false;  // system call stops alternate: entry, exit, entry, ...
    int pending_signal = 0;
    for (Stop stop; (stop = next_stop(child, pending_signal)) != Stop::ended;) {
        if (stop != Stop::system_call) continue;
        at_entry = !at_entry;
        if (!at_entry) continue;
        user_regs_struct registers{};
        ptrace(PTRACE_GETREGS, child, nullptr, &registers);
        if (is_mark(registers, mark_fd)) {
            if (counting) {
                ptrace(PTRACE_DETACH, child, nullptr, nullptr);
                return counts;
            }
            counting = true;
        } else if (counting) {
            ++counts[static_cast<long>(registers.orig_rax)];
        }
    }
    return std::nullopt;
}

bool child_ended_well(pid_t child) {
    int status = 0;
    if (waitpid(child, &status, 0) != child) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == child_ok;
}

// ---- The report -----------------------------------------------------------------

// The calls printing might make; any other is shown by its number.
const std::map<long, const char*> syscall_names = {
    {SYS_read, "read"},
    {SYS_write, "write"},
    {SYS_writev, "writev"},
    {SYS_openat, "openat"},
    {SYS_close, "close"},
    {SYS_fcntl, "fcntl"},
    {SYS_fsync, "fsync"},
    {SYS_lseek, "lseek"},
    {SYS_fstat, "fstat"},
    {SYS_newfstatat, "newfstatat"},
    {SYS_rt_sigaction, "rt_sigaction"},
    {SYS_rt_sigprocmask, "rt_sigprocmask"},
    {SYS_brk, "brk"},
    {SYS_mmap, "mmap"},
    {SYS_munmap, "munmap"},
    {SYS_futex, "futex"},
};

std::string syscall_name(long number) {
    const auto known = syscall_names.find(number);
    return known != syscall_names.end() ? known->second : "system call " + std::to_string(number);
}

long count_of(const SyscallCounts& counts, long number) {
    const auto found = counts.find(number);
    return found != counts.end() ? found->second : 0;
}

long total_of(const SyscallCounts& counts) {
    long total = 0;
    for (const auto& [number, count] : counts) total += count;
    return total;
}

void print_figure(const std::string& label, const std::string& figure) {
    std::printf("  %-28s %10s\n", label.c_str(), figure.c_str());
}

void report(const std::string& printout, const SyscallCounts& counts) {
    const long lines = std::count(printout.begin(), printout.end(), '\n');
    const long writes = count_of(counts, SYS_write) + count_of(counts, SYS_writev);
    print_figure("bytes printed", std::to_string(printout.size()));
    print_figure("printed lines", std::to_string(lines));
    print_figure("system calls", std::to_string(total_of(counts)));
    std::vector<std::pair<long, long>> by_count(counts.begin(), counts.end());
    std::stable_sort(by_count.begin(), by_count.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    for (const auto& [number, count] : by_count)
        print_figure("  " + syscall_name(number), std::to_string(count));
    const double per_line = lines ? static_cast<double>(writes) / static_cast<double>(lines) : 0.0;
    char figure[32];
    std::snprintf(figure, sizeof figure, "%.2f", per_line);
    print_figure("writes per printed line", figure);
}

// ---- Running a scenario ---------------------------------------------------------

std::string file_bytes(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

bool fail(const Scenario& scenario, const std::string& why) {
    std::fprintf(stderr, "printer_syscalls_bench: %s: %s\n", scenario.title, why.c_str());
    return false;
}

bool run_scenario(const Scenario& scenario, const fs::path& directory, int mark_fd) {
    const fs::path printer_file = directory / scenario.printer_file;
    setenv(printer_variable, printer_file.c_str(), 1);
    std::fflush(nullptr);  // the child must not write out the parent's buffers again
    const pid_t child = fork();
    if (child < 0) return fail(scenario, "cannot fork");
    if (child == 0) run_traced(scenario, mark_fd);
    const std::optional<SyscallCounts> counts = count_between_marks(child, mark_fd);
    const bool ended_well = child_ended_well(child);
    std::printf("%s:\n", scenario.title);
    if (!counts) return fail(scenario, "the child ended before its second mark (can it be traced?)");
    if (!ended_well) return fail(scenario, "the program did not end when its keys ran out");
    const std::string printout = file_bytes(printer_file);
    report(printout, *counts);
    const std::size_t expected = scenario.expected_bytes();
    if (printout.size() != expected)
        return fail(scenario, std::to_string(printout.size()) + " bytes printed, " +
                                  std::to_string(expected) + " expected");
    return true;
}

fs::path make_temporary_directory() {
    std::string pattern = (fs::temp_directory_path() / "abacora-printer-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return {};
    return pattern;
}

}  // namespace
}  // namespace abacora

int main() {
    using namespace abacora;
    const fs::path directory = make_temporary_directory();
    const int mark_fd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (directory.empty() || mark_fd < 0) {
        std::fputs("printer_syscalls_bench: cannot make a temporary directory or open /dev/null\n", stderr);
        return EXIT_FAILURE;
    }
    bool all_well = true;
    for (const Scenario& scenario : scenarios)
        all_well = run_scenario(scenario, directory, mark_fd) && all_well;
    ::close(mark_fd);
    fs::remove_all(directory);
    return all_well ? EXIT_SUCCESS : EXIT_FAILURE;
}
