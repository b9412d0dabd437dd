// What the terminal backend costs: printing into the model; the bytes the
// built program sends to a terminal for its updates, beside the fewest a
// terminal strictly needs, and its system calls a key; its start-up time,
// instructions and peak memory beside a bare ncurses program's and a
// program's that draws the title with terminfo alone; how soon a slow link
// shows the last screen; and the processor time while it idles at its menu.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "console/screen.h"
#include "console/code_page.h"
#include "terminal/screen_diff.h"
#include "tests/support/program_run.h"
#include "tests/terminal/pty_process.h"
#include "tests/terminal/vterm_screen.h"

namespace abacora {
namespace {

constexpr const char* bench_term = "xterm-256color";
constexpr const char* title_end = "4 = Abort to DOS.";

// ---- Printing into the model ----------------------------------------------

void BM_PrintFullScreenIntoModel(benchmark::State& state) {
    Screen screen;
    const std::string line(screen_columns, 'x');
    for (auto _ : state) {
        screen.place_cursor(1, 1);
        for (int row = 1; row <= screen_rows; ++row) screen.text(line);
        benchmark::DoNotOptimize(screen.cell(25, 80));
    }
    state.SetItemsProcessed(state.iterations() * screen_rows * screen_columns);
}
BENCHMARK(BM_PrintFullScreenIntoModel);

// ---- Bytes to the terminal --------------------------------------------------

// The fewest bytes an xterm-like terminal needs for a change: the characters
// (UTF-8), the cheapest way to the start of each stretch of changed cells
// (none when the cursor stands there, carriage return, carriage return and
// line feed, cursor forward, rewriting the cells between, or a cursor
// position), a colour change wherever the colours differ from the last ones
// sent, and the cursor put where the model has it. A terminal of unknown
// content first needs one clear in the screen's usual colours; blank cells
// in those colours then cost nothing. It erases no part of a line, which can
// make cells blanked by a change cost the library a byte or two less.
class ByteFloor {
public:
    ByteFloor() {
        shown_.fill(Cell{' ', usual_attribute});
    }

    std::size_t first_screen(const Screen& screen) {
        const std::size_t clear = colour_cost(-1, usual_attribute) + std::string("\x1b[H\x1b[2J").size();
        attribute_ = usual_attribute;
        row_ = column_ = 1;
        return clear + change_to(screen);
    }

    std::size_t change_to(const Screen& screen) {
        const ScreenCells& wanted = screen.cells();
        std::size_t bytes = 0;
        for (const CellRun& run : changed_runs(shown_, wanted)) {
            bytes += reach(run.row, run.column, wanted);
            for (int column = run.column; column < run.column + run.length; ++column)
                bytes += write_cost(wanted, run.row, column);
            column_ = run.column + run.length;
        }
        bytes += reach(screen.row(), std::min(screen.column(), screen_columns), wanted);
        shown_ = wanted;
        return bytes;
    }

    // The same, where the terminal may first scroll the whole screen up a
    // line: a line feed on the bottom row, which brings in a blank row in
    // the colours last sent.
    std::size_t change_to_scrolling(const Screen& screen) {
        ByteFloor scrolled = *this;
        const std::size_t by_scrolling = scrolled.scroll_up() + scrolled.change_to(screen);
        const std::size_t directly = change_to(screen);
        if (by_scrolling >= directly) return directly;
        *this = scrolled;
        return by_scrolling;
    }

private:
    std::size_t scroll_up() {
        const std::size_t move = row_ == screen_rows ? 0 : position_cost(screen_rows, column_);
        row_ = screen_rows;
        std::copy(shown_.begin() + screen_columns, shown_.end(), shown_.begin());
        std::fill(shown_.end() - screen_columns, shown_.end(),
                  Cell{' ', static_cast<std::uint8_t>(attribute_ & 0x7F)});
        return move + 1;
    }

    static constexpr std::uint8_t usual_attribute = 0x0A;

    // Writes one cell and returns its cost; the colours follow it.
    std::size_t write_cost(const ScreenCells& cells, int row, int column) {
        const Cell& cell = cells[(row - 1) * screen_columns + column - 1];
        std::size_t bytes = cell.attribute != attribute_ ? colour_cost(attribute_, cell.attribute) : 0;
        attribute_ = cell.attribute;
        return bytes + utf8_of(glyph_of(cell.code)).size();
    }

    std::size_t reach(int row, int column, const ScreenCells& cells) {
        if (row == row_ && column == column_) return 0;
        std::size_t move = position_cost(row, column);
        if (row == row_ && column == 1) move = 1;
        if (row == row_ + 1 && column == 1) move = 2;
        if (row == row_ && column > column_) {
            move = std::min(move, ("\x1b[" + std::to_string(column - column_) + "C").size());
            const int saved = attribute_;
            std::size_t rewrite = 0;
            for (int c = column_; c < column; ++c) rewrite += write_cost(cells, row, c);
            if (rewrite < move) move = rewrite;
            else attribute_ = saved;
        }
        row_ = row;
        column_ = column;
        return move;
    }

    static std::size_t position_cost(int row, int column) {
        return ("\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H").size();
    }
    // "\x1b[9Xm" for one colour, "\x1b[9X;4Ym" for both, "\x1b[5m" for blink.
    static std::size_t colour_cost(int from, std::uint8_t to) {
        const bool foreground = from < 0 || ((from ^ to) & 0x0F) != 0;
        const bool background = from < 0 || ((from ^ to) & 0x70) != 0;
        const bool blink = from >= 0 && ((from ^ to) & 0x80) != 0;
        return (foreground && background ? 8 : foreground || background ? 5 : 0) + (blink ? 4 : 0);
    }

    ScreenCells shown_{};
    int row_ = 0;
    int column_ = 0;
    int attribute_ = -1;
};

// ---- The built program on a terminal ------------------------------------

// The screen the program shows on the headless console after `keys`.
Screen screen_after(const std::string& keys) {
    testing::ProgramRun run;
    run.keyboard.type(keys);
    run.run();
    return run.screen();
}

// The built program on a pseudo-terminal of 80 by 25.
class ProgramOnTerminal {
public:
    explicit ProgramOnTerminal(const std::string& program, const std::vector<std::string>& arguments = {})
        : process_(program, arguments, screen_rows, screen_columns, bench_term, directory_.path()) {}
    ~ProgramOnTerminal() {
        process_.type("\x03");
        process_.read_until("Hit any key");
        process_.type("x");
        process_.wait_for_end();
    }

    // The bytes the program sends from the start until the title is shown.
    std::size_t start_bytes() {
        process_.read_until(title_end);
        return process_.output().size();
    }
    // The bytes the program sends for `keys`, read until it has shown
    // `last_shown`.
    std::size_t bytes_of(const std::string& keys, const std::string& last_shown) {
        process_.forget_output();
        process_.type(keys);
        process_.read_until(last_shown);
        return process_.output().size();
    }
    // Types each figure's digits and Enter, each once the one before has
    // shown, at the top of the tape, where each Enter shows a new prompt.
    void type_at_the_top(const std::string& keys) {
        for (char key : keys) bytes_of(std::string(1, key), key == '\r' ? "? " : std::string(1, key));
    }
private:
    testing::TemporaryDirectory directory_;
    testing::PtyProcess process_;
};

std::string figures(int count, const std::string& figure) {
    std::string keys;
    for (int i = 0; i < count; ++i) keys += figure + "\r";
    return keys;
}

// The bytes of the title from the start, of a digit typed at the recall
// adder's prompt, and of a figure's Enter at the top of the tape and once it
// scrolls, beside their floors.
void BM_ProgramUpdateBytes(benchmark::State& state) {
    const std::string to_the_bottom = "17\r" + figures(23, "5");
    ByteFloor title_floor, top_floor, bottom_floor;
    state.counters["title_floor"] = static_cast<double>(title_floor.first_screen(screen_after("")));
    top_floor.first_screen(screen_after("1"));
    state.counters["digit_floor"] = static_cast<double>(top_floor.change_to(screen_after("17")));
    state.counters["enter_top_floor"] = static_cast<double>(top_floor.change_to(screen_after("17\r")));
    bottom_floor.first_screen(screen_after(to_the_bottom + "5"));
    state.counters["enter_bottom_floor"] =
        static_cast<double>(bottom_floor.change_to_scrolling(screen_after(to_the_bottom + "5\r")));
    for (auto _ : state) {
        ProgramOnTerminal program(ABACORA_BINARY);
        state.counters["title"] = static_cast<double>(program.start_bytes());
        program.bytes_of("1", "? ");
        state.counters["digit"] = static_cast<double>(program.bytes_of("7", "7"));
        state.counters["enter_top"] = static_cast<double>(program.bytes_of("\r", "7.00"));
        // The figures of 5 after the 7, each Enter read until its total.
        for (int total = 12; total <= 122; total += 5) {
            program.bytes_of("5", "5");
            program.bytes_of("\r", std::to_string(total) + ".00");
        }
        program.bytes_of("5", "5");
        state.counters["enter_bottom"] = static_cast<double>(program.bytes_of("\r", "127.00"));
        ProgramOnTerminal at_the_title(ABACORA_BINARY);
        at_the_title.start_bytes();
        state.counters["bank_menu"] = static_cast<double>(at_the_title.bytes_of("3", "7 = Abort or Restart"));
    }
}
BENCHMARK(BM_ProgramUpdateBytes)->Unit(benchmark::kMillisecond)->Iterations(1);

// Whether a line of strace's is the program's read of `key`, from whichever
// descriptor it reads the terminal.
bool is_read_of(const std::string& line, const std::string& key) {
    return line.starts_with("read(") && line.find(", \"" + key + "\", ") != std::string::npos;
}

// The system calls of the program, traced by strace, while it takes 40 keys
// at the recall adder's prompt, each typed once the one before has shown:
// the calls between its read of the "1" that enters the adder and its read
// of the Ctrl+C that ends it, in all and those that handle signals.
void BM_ProgramSystemCallsFor40Keys(benchmark::State& state) {
    constexpr const char* strace = "/usr/bin/strace";
    constexpr int keys = 40;
    if (access(strace, X_OK) != 0) {
        state.SkipWithError("strace is not installed");
        return;
    }
    testing::TemporaryDirectory trace_directory;
    const std::string trace = trace_directory.path() + "/trace";
    for (auto _ : state) {
        ProgramOnTerminal program(strace, {"-o", trace, ABACORA_BINARY});
        program.start_bytes();
        program.bytes_of("1", "? ");
        program.type_at_the_top(figures(6, "12345") + "123\r");
    }
    std::ifstream lines(trace);
    int calls = 0;
    int signal_calls = 0;
    bool keys_begun = false;
    for (std::string line; std::getline(lines, line);) {
        if (is_read_of(line, "1")) {
            keys_begun = true;
        } else if (is_read_of(line, "\\3")) {
            break;
        } else if (keys_begun) {
            ++calls;
            if (line.starts_with("rt_sig")) ++signal_calls;
        }
    }
    state.counters["calls_a_key"] = static_cast<double>(calls) / keys;
    state.counters["signal_calls"] = signal_calls;
}
BENCHMARK(BM_ProgramSystemCallsFor40Keys)->Unit(benchmark::kMillisecond)->Iterations(1);

// ---- A slow link ------------------------------------------------------------

// 100 figures of 5 typed 10 ms apart at the recall adder, on a terminal
// that takes 960 bytes a second (9600 baud): the seconds from the last key
// until the terminal, an emulator fed what the link has taken, shows the
// final screen cell for cell, and the bytes the program sent meanwhile. With
// the argument 1 the line also says it runs at 9600 baud, as a serial line
// does; with 0 it keeps a pseudo-terminal's own speed.
void BM_FiguresTypedAt9600Baud(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    constexpr int count = 100;
    constexpr double bytes_per_second = 960;
    constexpr auto between_figures = std::chrono::milliseconds(10);
    constexpr double longest_wait = 60;
    constexpr int colours = 256;
    const Screen adder = screen_after("1");
    const Screen last = screen_after("1" + figures(count, "5"));
    for (auto _ : state) {
        testing::TemporaryDirectory directory;
        const std::string line_speed = state.range(0) == 1 ? "stty 9600; " : "";
        testing::PtyProcess process("/bin/sh", {"-c", line_speed + "exec '" + ABACORA_BINARY + "'"}, screen_rows,
                                    screen_columns, bench_term, directory.path());
        testing::VtermScreen terminal(screen_rows, screen_columns);
        std::size_t fed = 0;
        const auto feed = [&] {
            terminal.feed(std::string_view(process.output()).substr(fed));
            fed = process.output().size();
        };
        const auto shows = [&](const Screen& screen) {
            feed();
            return testing::differences(terminal, screen.cells(), screen.row(), screen.column(), colours).empty();
        };
        process.read_until(title_end);
        process.type("1");
        const auto shown_by = Clock::now() + std::chrono::seconds(5);
        while (!shows(adder) && Clock::now() < shown_by) {
            process.read_at_most(SIZE_MAX);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        const std::size_t before = process.output().size();
        // The link takes its bytes at its pace from here on.
        const auto start = Clock::now();
        double taken = 0;
        const auto drain = [&] {
            const double due = std::chrono::duration<double>(Clock::now() - start).count() * bytes_per_second;
            taken += static_cast<double>(process.read_at_most(static_cast<std::size_t>(due - taken)));
        };
        for (int figure = 0; figure < count; ++figure) {
            const auto next = Clock::now() + between_figures;
            while (figure > 0 && Clock::now() < next) {
                drain();
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            process.type("5\r");
        }
        const auto last_key = Clock::now();
        double seconds = -1;
        while (seconds < 0 && std::chrono::duration<double>(Clock::now() - last_key).count() < longest_wait) {
            drain();
            if (shows(last)) seconds = std::chrono::duration<double>(Clock::now() - last_key).count();
            else std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (seconds < 0) state.SkipWithError("the final screen never showed");
        state.counters["seconds"] = seconds;
        state.counters["bytes"] = static_cast<double>(process.output().size() - before);
    }
}
BENCHMARK(BM_FiguresTypedAt9600Baud)->Arg(0)->Arg(1)->Unit(benchmark::kSecond)->Iterations(1);

// ---- Start-up and idling -------------------------------------------------

// The program and its two yardsticks, by the names their counters begin
// with.
struct Measured {
    const char* name;
    const char* binary;
};
constexpr Measured program_and_yardsticks[] = {
    {"program", ABACORA_BINARY}, {"bare", BARE_NCURSES_BINARY}, {"floor", TERMINFO_FLOOR_BINARY}};

double seconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// From the fork to the last byte of the first screen.
double start_up_seconds(const char* program, const std::string& directory) {
    const auto start = std::chrono::steady_clock::now();
    testing::PtyProcess process(program, {}, screen_rows, screen_columns, bench_term, directory);
    const bool shown = process.read_until(title_end);
    const double seconds = seconds_since(start);
    process.type("4");
    process.wait_for_end();
    return shown ? seconds : -1;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Each run's time over its pair's in the other program's run beside it.
std::vector<double> ratios(const std::vector<double>& times, const std::vector<double>& beside) {
    std::vector<double> each;
    for (std::size_t run = 0; run < times.size(); ++run) each.push_back(times[run] / beside[run]);
    return each;
}

// The program, the bare ncurses program and the terminfo floor started in
// turns, so that all meet the same load of the machine; the ratios are the
// medians of each run's over the bare program's run beside it.
void BM_StartUpBesideBareNcursesAndTheFloor(benchmark::State& state) {
    constexpr int runs = 100;
    testing::TemporaryDirectory directory;
    std::vector<double> program, bare, floor;
    for (auto _ : state) {
        for (int run = 0; run < runs; ++run) {
            program.push_back(start_up_seconds(ABACORA_BINARY, directory.path()));
            bare.push_back(start_up_seconds(BARE_NCURSES_BINARY, directory.path()));
            floor.push_back(start_up_seconds(TERMINFO_FLOOR_BINARY, directory.path()));
        }
    }
    for (const auto* times : {&program, &bare, &floor})
        if (*std::min_element(times->begin(), times->end()) < 0) state.SkipWithError("no title screen");
    state.counters["program_ms"] = median(program) * 1000;
    state.counters["bare_ms"] = median(bare) * 1000;
    state.counters["floor_ms"] = median(floor) * 1000;
    state.counters["ratio"] = median(ratios(program, bare));
    state.counters["floor_ratio"] = median(ratios(floor, bare));
}
BENCHMARK(BM_StartUpBesideBareNcursesAndTheFloor)->Unit(benchmark::kSecond)->Iterations(1);

// The instructions from the start to the title and out again (the key "4"),
// counted by callgrind, in millions.
double instructions_to_the_title(const char* program, const std::string& directory) {
    const std::string counts = directory + "/callgrind.out";
    {
        testing::PtyProcess process("/usr/bin/valgrind",
                                    {"--tool=callgrind", "--callgrind-out-file=" + counts, program}, screen_rows,
                                    screen_columns, bench_term, directory);
        if (!process.read_until(title_end, 60)) return -1;
        process.type("4");
        if (!process.wait_for_end(60)) return -1;
    }
    std::ifstream file(counts);
    for (std::string line; std::getline(file, line);)
        if (line.starts_with("summary:")) return std::stod(line.substr(8)) / 1e6;
    return -1;
}

void BM_InstructionsToTheTitleAndOut(benchmark::State& state) {
    if (access("/usr/bin/valgrind", X_OK) != 0) {
        state.SkipWithError("valgrind is not installed");
        return;
    }
    testing::TemporaryDirectory directory;
    for (auto _ : state)
        for (const auto& [name, binary] : program_and_yardsticks)
            state.counters[std::string(name) + "_M"] = instructions_to_the_title(binary, directory.path());
}
BENCHMARK(BM_InstructionsToTheTitleAndOut)->Unit(benchmark::kSecond)->Iterations(1);

// Peak resident memory (VmHWM) in kB of a process that shows its first
// screen and waits.
double peak_memory_at_first_screen(const char* program, const std::string& directory) {
    testing::PtyProcess process(program, {}, screen_rows, screen_columns, bench_term, directory);
    process.read_until(title_end);
    std::ifstream status("/proc/" + std::to_string(process.pid()) + "/status");
    double kilobytes = 0;
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmHWM:")) kilobytes = std::stod(line.substr(6));
    process.type("4");
    process.wait_for_end();
    return kilobytes;
}

void BM_PeakMemoryAtTheMainMenu(benchmark::State& state) {
    testing::TemporaryDirectory directory;
    for (auto _ : state)
        for (const auto& [name, binary] : program_and_yardsticks)
            state.counters[std::string(name) + "_kB"] = peak_memory_at_first_screen(binary, directory.path());
}
BENCHMARK(BM_PeakMemoryAtTheMainMenu)->Unit(benchmark::kMillisecond)->Iterations(1);

// What the scheduler has counted for the process: seconds on a processor
// and the times it was put on one.
struct ProcessorUse {
    double seconds = 0;
    double runs = 0;
};

ProcessorUse processor_use(pid_t pid) {
    std::ifstream schedstat("/proc/" + std::to_string(pid) + "/schedstat");
    double nanoseconds = 0, waiting = 0, runs = 0;
    schedstat >> nanoseconds >> waiting >> runs;
    return ProcessorUse{nanoseconds / 1e9, runs};
}

void BM_IdleCpuAtMenu(benchmark::State& state) {
    testing::TemporaryDirectory directory;
    constexpr double idle_seconds = 2;
    ProcessorUse used;
    for (auto _ : state) {
        testing::PtyProcess process(ABACORA_BINARY, {}, screen_rows, screen_columns, bench_term, directory.path());
        process.read_until(title_end);
        const ProcessorUse before = processor_use(process.pid());
        std::this_thread::sleep_for(std::chrono::duration<double>(idle_seconds));
        const ProcessorUse after = processor_use(process.pid());
        used = ProcessorUse{after.seconds - before.seconds, after.runs - before.runs};
        process.type("4");
        process.wait_for_end();
    }
    state.counters["cpu_percent"] = used.seconds / idle_seconds * 100;
    state.counters["wakeups"] = used.runs;
}
BENCHMARK(BM_IdleCpuAtMenu)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
}  // namespace abacora

BENCHMARK_MAIN();
