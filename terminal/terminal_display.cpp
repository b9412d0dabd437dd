#include "terminal/terminal_display.h"

#include <algorithm>
#include <array>
#include <chrono>

#include "terminal/terminal_modes.h"

namespace abacora {

namespace {

// The look of the screen's blank cells after start-up (light green on
// black), in which the notice shows.
constexpr std::uint8_t usual_attribute = 0x0A;
// Beyond the bottom row: a terminal puts the cursor on its last row.
constexpr int far_below = 10000;
// The rows of the notice shown on a terminal smaller than the screen.
constexpr int notice_rows = 6;
// How long a terminal too small for the screen has to grow when asked.
constexpr std::chrono::milliseconds growth_wait{300};
// How long the bytes sent at the start and at the end may wait for a
// terminal that takes no more, before they are given up.
constexpr std::chrono::milliseconds last_send_wait{150};
// The size taken for a terminal that reports none.
constexpr WindowSize screen_size{screen_rows, screen_columns};

// The notice shown on a terminal smaller than the screen, with a way to
// make it larger where the program's own request has not done so.
std::array<std::string, notice_rows> notice_lines(WindowSize size) {
    const bool tmux = inside_tmux();
    return {
        "This program needs a terminal",
        "of at least 80 x 25 characters.",
        "This one is " + std::to_string(size.columns) + " x " + std::to_string(size.rows) + ".",
        "Please enlarge it.",
        tmux ? "Enlarge tmux's terminal or run" : "Drag a corner of its window",
        tmux ? "tmux resize-window -x 80 -y 25" : "or make its font smaller.",
    };
}

// The notice's lines as cells, each cut to the terminal's width.
ScreenCells notice_cells(WindowSize size) {
    ScreenCells cells;
    cells.fill(Cell{' ', usual_attribute});
    const std::array<std::string, notice_rows> lines = notice_lines(size);
    for (int row = 0; row < notice_rows && row < size.rows; ++row) {
        const std::size_t shown = std::min<std::size_t>(lines[row].size(), size.columns);
        for (std::size_t column = 0; column < shown; ++column)
            cells[row * screen_columns + column] = Cell{static_cast<std::uint8_t>(lines[row][column]), usual_attribute};
    }
    return cells;
}

ScreenOutput::Clock::time_point after_last_send_wait() { return ScreenOutput::Clock::now() + last_send_wait; }

}  // namespace

TerminalDisplay::TerminalDisplay(TerminalCapabilities capabilities, bool colours, int terminal,
                                 std::unique_ptr<ScreenOutput> output)
    : renderer_(std::move(capabilities), colours), terminal_(terminal), output_(std::move(output)) {}

std::unique_ptr<TerminalDisplay> TerminalDisplay::open(TerminalCapabilities capabilities, int terminal, int out,
                                                        bool colours_wanted) {
    std::unique_ptr<ScreenOutput> output = ScreenOutput::open(out);
    if (!output) return nullptr;
    std::unique_ptr<TerminalDisplay> display(
        new TerminalDisplay(std::move(capabilities), colours_wanted, terminal, std::move(output)));
    termios shell_modes{};
    if (tcgetattr(terminal, &shell_modes) == 0) {
        display->shell_modes_ = shell_modes;
        const termios modes = program_modes_from(shell_modes);
        tcsetattr(terminal, TCSANOW, &modes);
    }
    display->ask_to_hold_screen();
    return display;
}

TerminalDisplay::~TerminalDisplay() {
    const auto deadline = after_last_send_wait();
    output_->send_until(deadline);
    draw_unless_full();
    leave_for_the_shell();
    if (grown_) output_->add(resize_request(size_before_));
    output_->send_until(deadline);
    if (shell_modes_) tcsetattr(terminal_, TCSANOW, &*shell_modes_);
}

void TerminalDisplay::give_terminal_back() {
    if (shell_modes_) {
        program_modes_.emplace();
        if (tcgetattr(terminal_, &*program_modes_) != 0) program_modes_.reset();
        tcsetattr(terminal_, TCSANOW, &*shell_modes_);
    }
    leave_for_the_shell();
    output_->send_until(after_last_send_wait());
    output_->give_back_flags();
}

void TerminalDisplay::take_terminal_again() {
    if (program_modes_) tcsetattr(terminal_, TCSANOW, &*program_modes_);
    output_->take_flags_again();
    resize();
}

void TerminalDisplay::show(const ScreenCells& cells, int row, int column) {
    wanted_ = cells;
    cursor_row_ = row;
    cursor_column_ = column;
    if (!size_known_) {
        resize();
        return;
    }
    draw();
    output_->send();
}

void TerminalDisplay::send_more() {
    output_->send();
    draw();
    output_->send();
}

void TerminalDisplay::resize() {
    take_size();
    output_->send();
}

// A terminal too small for the screen is first asked to grow, and given a
// moment to do so before the notice shows. The old size comes back at the
// end, when the terminal took the one asked.
void TerminalDisplay::ask_to_hold_screen() {
    const std::optional<WindowSize> size = window_size_of(terminal_);
    if (!size || holds_screen(*size) || inside_multiplexer()) return;
    size_before_ = *size;
    asked_size_ = grown_to_hold_screen(*size);
    output_->add(resize_request(*asked_size_));
    output_->send_until(after_last_send_wait());
    wait_for_size_other_than(terminal_, *size, growth_wait);
}

void TerminalDisplay::take_size() {
    size_ = window_size_of(terminal_).value_or(screen_size);
    if (size_ == asked_size_) grown_ = true;
    size_known_ = true;
    too_small_ = !holds_screen(size_);
    view_.terminal_rows = size_.rows;
    view_.terminal_columns = size_.columns;
    // The terminal may have moved or dropped cells as it changed size, so
    // nothing on it is taken as known.
    view_.forget();
    if (too_small_)
        draw_notice();
    else
        draw();
}

// The newest screen, unless the terminal has no room for it yet or shows
// the notice.
void TerminalDisplay::draw() {
    if (output_->line_busy())
        held_ = true;
    else
        draw_unless_full();
}

// At the end the last screen goes even to a slow line that is still busy.
void TerminalDisplay::draw_unless_full() {
    held_ = output_->full();
    if (!size_known_ || too_small_ || held_) return;
    output_->add(renderer_.render(view_, wanted_, cursor_row_, cursor_column_));
}

std::optional<ScreenOutput::Clock::time_point> TerminalDisplay::room_at() const {
    if (!held_ || output_->waiting()) return std::nullopt;
    return output_->line_free_at();
}

void TerminalDisplay::draw_notice() {
    output_->add(renderer_.render(view_, notice_cells(size_), std::min(notice_rows, size_.rows - 1) + 1, 1));
    view_.forget();
}

// What the shell expects after the program: the terminal's own colours, the
// cursor below the last screen.
void TerminalDisplay::leave_for_the_shell() {
    output_->add(renderer_.terminal_colours() + cursor_below());
    view_.pen_known = false;
    view_.row = view_.column = 0;
}

// The shell's prompt belongs below the program's last output: on the
// cursor's own row when that row is empty, as a prompt would follow the
// program's last line end, else on the row after it. When that row is past
// the terminal's bottom, one line end there scrolls the terminal so that it
// comes in.
std::string TerminalDisplay::cursor_below() const {
    const int next_row = too_small_ ? notice_rows + 1 : cursor_row_ + (cursor_row_is_empty() ? 0 : 1);
    if (next_row <= size_.rows || !size_known_) return renderer_.cursor_to_row(next_row);
    return renderer_.cursor_to_row(size_.rows) + "\r\n";
}

bool TerminalDisplay::cursor_row_is_empty() const {
    const auto row = wanted_.begin() + (cursor_row_ - 1) * screen_columns;
    return std::all_of(row, row + screen_columns, [](const Cell& cell) { return cell.code == ' '; });
}

void TerminalDisplay::add_to_output(std::string_view bytes) { output_->add(bytes); }

// The bell goes with the next update, which comes before any wait.
void TerminalDisplay::bell() { output_->add(renderer_.capabilities().bell); }

// A crash cannot tell whether the terminal took the size asked; one that
// did not has the old size still, and asking for it changes nothing.
std::string TerminalDisplay::emergency_reset() const {
    return renderer_.terminal_colours() + renderer_.capabilities().cursor_shown + renderer_.cursor_to_row(far_below) +
           (asked_size_ ? resize_request(size_before_) : "");
}

}  // namespace abacora
