// What the terminal backend costs: printing into the model, the bytes sent
// to the terminal beside the fewest a terminal strictly needs, the start-up
// time beside a bare ncurses program's, and the processor time while the
// program idles at its menu.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

#include "console/screen.h"
#include "console/code_page.h"
#include "console/terminal/screen_diff.h"
#include "console/terminal/terminal_display.h"
#include "program/title_screen.h"
#include "tests/terminal/pty_process.h"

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
// in those colours then cost nothing.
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

private:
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

// A display on a fresh pseudo-terminal of 80 by 25, and what it writes.
class PtyDisplay {
public:
    PtyDisplay() {
        winsize size{};
        size.ws_row = screen_rows;
        size.ws_col = screen_columns;
        openpty(&master_, &slave_, nullptr, nullptr, &size);
        fcntl(master_, F_SETFL, O_NONBLOCK);
        out_ = fdopen(dup(slave_), "w");
        in_ = fdopen(dup(slave_), "r");
        display_ = TerminalDisplay::open(bench_term, out_, in_, true);
    }
    ~PtyDisplay() {
        display_.reset();
        drained();
        std::fclose(out_);
        std::fclose(in_);
        close(slave_);
        close(master_);
    }
    TerminalDisplay& display() { return *display_; }
    // The bytes written since the last call.
    std::size_t drained() {
        std::size_t total = 0;
        char bytes[65536];
        for (ssize_t count; (count = read(master_, bytes, sizeof bytes)) > 0;) total += static_cast<std::size_t>(count);
        return total;
    }

private:
    int master_ = -1;
    int slave_ = -1;
    std::FILE* out_ = nullptr;
    std::FILE* in_ = nullptr;
    std::unique_ptr<TerminalDisplay> display_;
};

void show(TerminalDisplay& display, const Screen& screen) {
    display.show(screen.cells(), screen.row(), screen.column());
}

Screen title_screen() {
    Screen screen;
    screen.clear();
    draw_title_screen(screen);
    return screen;
}

void BM_TitleScreenBytes(benchmark::State& state) {
    const Screen title = title_screen();
    std::size_t start_bytes = 0, title_bytes = 0, floor = 0;
    for (auto _ : state) {
        PtyDisplay terminal;
        start_bytes = terminal.drained();
        show(terminal.display(), title);
        title_bytes = terminal.drained();
        ByteFloor bytes_floor;
        floor = bytes_floor.first_screen(title);
    }
    state.counters["start_bytes"] = static_cast<double>(start_bytes);
    state.counters["title_bytes"] = static_cast<double>(start_bytes + title_bytes);
    state.counters["title_floor"] = static_cast<double>(floor);
}
BENCHMARK(BM_TitleScreenBytes)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_TypedCharacterBytes(benchmark::State& state) {
    PtyDisplay terminal;
    Screen screen = title_screen();
    ByteFloor bytes_floor;
    bytes_floor.first_screen(screen);
    show(terminal.display(), screen);
    terminal.drained();
    std::size_t bytes = 0, floor = 0;
    for (auto _ : state) {
        if (screen.column() >= screen_columns) {
            state.PauseTiming();
            screen.place_cursor(16, 1);
            screen.text(std::string(screen_columns - 1, ' '));
            screen.place_cursor(16, 1);
            show(terminal.display(), screen);
            bytes_floor.change_to(screen);
            terminal.drained();
            state.ResumeTiming();
        }
        screen.text("7");
        show(terminal.display(), screen);
        bytes = terminal.drained();
        floor = bytes_floor.change_to(screen);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    state.counters["floor"] = static_cast<double>(floor);
}
BENCHMARK(BM_TypedCharacterBytes);

// ---- Start-up and idling -------------------------------------------------

double seconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void start_until_title(benchmark::State& state, const char* program) {
    testing::TemporaryDirectory directory;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        testing::PtyProcess process(program, {}, screen_rows, screen_columns, bench_term, directory.path());
        if (!process.read_until(title_end)) state.SkipWithError("no title screen");
        state.SetIterationTime(seconds_since(start));
        process.type("4");
        process.wait_for_end();
    }
}

void BM_StartUpToTitle(benchmark::State& state) { start_until_title(state, ABACORA_BINARY); }
BENCHMARK(BM_StartUpToTitle)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);

void BM_StartUpBareNcurses(benchmark::State& state) { start_until_title(state, BARE_NCURSES_BINARY); }
BENCHMARK(BM_StartUpBareNcurses)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);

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
