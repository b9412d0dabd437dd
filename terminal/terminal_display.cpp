#include "terminal/terminal_display.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <optional>
#include <string_view>

#include <termios.h>
#include <unistd.h>

#include "console/code_page.h"
#include "terminal/monochrome.h"
#include "terminal/screen_output.h"
#include "terminal/window_size.h"

#define NCURSES_WIDECHAR 1
#define NCURSES_NOMACROS
#include <curses.h>

namespace abacora {

namespace {

// The PC's colours 0 to 7 (black, blue, green, cyan, red, magenta, brown,
// white) in the terminal's order; brown is the terminal's dark yellow.
constexpr std::array<short, 8> terminal_colour_of{COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,
                                                 COLOR_CYAN,  COLOR_RED,     COLOR_MAGENTA,
                                                 COLOR_YELLOW, COLOR_WHITE};
constexpr int bright_bit = 8;
constexpr int blink_bit = 0x80;
constexpr int colours_with_bright = 16;
// The look of the screen's blank cells after start-up (light green on
// black): the library erases with it, so those cells cost nothing to draw.
constexpr std::uint8_t usual_attribute = 0x0A;
constexpr short usual_foreground = COLOR_GREEN + bright_bit;
constexpr short usual_background = COLOR_BLACK;
// Beyond the bottom row: a terminal puts the cursor on its last row.
constexpr int far_below = 9999;
// The rows of the notice shown on a terminal smaller than the screen.
constexpr int notice_rows = 6;
// How long a terminal too small for the screen has to grow when asked.
constexpr std::chrono::milliseconds growth_wait{300};
// How long the bytes sent at the start and at the end may wait for a
// terminal that takes no more, before they are given up.
constexpr std::chrono::milliseconds last_send_wait{150};

// tigetstr's answer for a capability the terminal has.
bool is_set(const char* capability) {
    return capability != nullptr && capability != reinterpret_cast<char*>(-1);
}

// A capability's text without its padding ("$<5>"), which only the
// library's own output routine knows to drop.
std::string without_padding(std::string_view text) {
    std::string plain;
    while (!text.empty()) {
        const std::size_t padding = text.find("$<");
        plain += text.substr(0, padding);
        if (padding == std::string_view::npos) break;
        const std::size_t end = text.find('>', padding);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return plain;
}

std::string capability(const char* name) {
    char* text = tigetstr(name);
    return is_set(text) ? without_padding(text) : std::string{};
}

// Keeps the library from ever sending the capability.
void blank_capability(const char* name) {
    char* text = tigetstr(name);
    if (is_set(text)) text[0] = '\0';
}

// The library queues its start-up output as it starts, to go with the first
// update: the switch to the alternate screen, which would take the program's
// last screen away at the end, and settings the program sends itself (see
// `start_state`). That output is dropped, with the end of the library's
// visual mode and its resumption, after which the library writes an update
// at once rather than at every cursor move. The switches are blanked so that
// the end never sends the one back.
void stay_on_main_screen(ScreenOutput& output) {
    endwin();
    doupdate();
    output.drop_library_bytes();
    blank_capability("smcup");
    blank_capability("rmcup");
}

// The notice shown on a terminal smaller than the screen, with a way to
// make it larger where the program's own request has not done so.
std::array<std::string, notice_rows> notice_lines(int columns, int rows) {
    const bool tmux = inside_tmux();
    return {
        "This program needs a terminal",
        "of at least 80 x 25 characters.",
        "This one is " + std::to_string(columns) + " x " + std::to_string(rows) + ".",
        "Please enlarge it.",
        tmux ? "Enlarge tmux's terminal or run" : "Drag a corner of its window",
        tmux ? "tmux resize-window -x 80 -y 25" : "or pick a size in its menu.",
    };
}

ScreenOutput::Clock::time_point after_last_send_wait() { return ScreenOutput::Clock::now() + last_send_wait; }

}  // namespace

struct TerminalDisplay::Session {
    struct Look {
        attr_t attributes = A_NORMAL;
        short pair = 0;
    };

    SCREEN* screen = nullptr;
    std::unique_ptr<ScreenOutput> output;
    // The terminal the program runs on, whose size and modes count.
    int terminal = -1;
    std::optional<termios> shell_modes;
    // The program's modes of the terminal, kept while it is stopped.
    std::optional<termios> program_modes;
    // False: drawn in video attributes alone (see monochrome.h).
    bool colours = false;
    // Where the terminal has 16 colours, the usual colours are the
    // library's pair 0: the colours it takes the terminal to be in, which it
    // goes back to at the end of every update. Text in them then needs no
    // colour change at all. The terminal's own colours, the library's pair 0
    // elsewhere, are given back whenever the terminal is.
    bool usual_colours_are_pair_0 = false;
    std::string emergency_reset;
    // Attributes off and the terminal's own colours.
    std::string terminal_colours;
    // The whole screen as the scrolling region and the attributes off, as
    // the library takes the terminal to be when it starts.
    std::string start_state;
    std::array<short, colours_with_bright * 8> pairs{};
    short next_pair = 1;
    std::array<Look, 256> looks{};
    std::array<bool, 256> look_known{};

    void start_colours(bool wanted) {
        colours = wanted && has_colors();
        if (!colours) return;
        // Pair 0 is set before the colours start, when that costs the
        // library next to nothing; afterwards it changes a pair in use.
        usual_colours_are_pair_0 = tigetnum("colors") >= colours_with_bright;
        if (usual_colours_are_pair_0) {
            assume_default_colors(usual_foreground, usual_background);
            // The library's way back to pair 0 would set the terminal's own
            // colours before the usual ones.
            blank_capability("op");
        } else {
            // The terminal's own colours as pair 0 keep the library from
            // clearing the bottom row in them as it ends.
            use_default_colors();
        }
        start_color();
    }

    // A colour pair for the terminal colours; pair 0 once the terminal has
    // no more.
    short pair_of(short foreground, short background) {
        if (usual_colours_are_pair_0 && foreground == usual_foreground && background == usual_background) return 0;
        short& pair = pairs[foreground * 8 + background];
        if (pair == 0 && next_pair < COLOR_PAIRS && init_pair(next_pair, foreground, background) == OK)
            pair = next_pair++;
        return pair;
    }

    Look look_of(std::uint8_t attribute) {
        if (!look_known[attribute]) {
            looks[attribute] = colours ? colour_look(attribute) : plain_look(attribute);
            look_known[attribute] = true;
        }
        return looks[attribute];
    }

    // Bright foregrounds are the terminal's colours 8 to 15 where it has
    // them, else bold.
    Look colour_look(std::uint8_t attribute) {
        const int foreground = attribute & 15;
        const int background = (attribute >> 4) & 7;
        Look look;
        if (attribute & blink_bit) look.attributes |= A_BLINK;
        short colour = terminal_colour_of[foreground & 7];
        if (foreground & bright_bit) {
            if (COLORS >= colours_with_bright)
                colour = static_cast<short>(colour + bright_bit);
            else
                look.attributes |= A_BOLD;
        }
        look.pair = pair_of(colour, terminal_colour_of[background]);
        return look;
    }

    static Look plain_look(std::uint8_t attribute) {
        const MonochromeLook plain = monochrome_look(attribute);
        Look look;
        if (plain.reverse) look.attributes |= A_REVERSE;
        if (plain.bold) look.attributes |= A_BOLD;
        if (plain.blink) look.attributes |= A_BLINK;
        return look;
    }

    cchar_t character_of(const Cell& cell) {
        Look look = look_of(cell.attribute);
        // Bold and blink do not change how a blank looks; without them a
        // blank matches the window's background, which the library can
        // erase with. (The background's attributes would also be added to
        // every character drawn.)
        if (cell.code == ' ') look.attributes &= ~(A_BOLD | A_BLINK);
        const wchar_t text[2] = {static_cast<wchar_t>(glyph_of(cell.code)), L'\0'};
        cchar_t character;
        setcchar(&character, text, look.attributes, look.pair, nullptr);
        return character;
    }

    void draw_run(const ScreenCells& cells, const CellRun& run) {
        std::array<cchar_t, screen_columns> line;
        const std::size_t start = (run.row - 1) * screen_columns + (run.column - 1);
        for (int i = 0; i < run.length; ++i) line[i] = character_of(cells[start + i]);
        mvwadd_wchnstr(stdscr, run.row - 1, run.column - 1, line.data(), run.length);
    }
};

TerminalDisplay::TerminalDisplay(std::unique_ptr<Session> session) : session_(std::move(session)) {
    shown_.fill(Cell{' ', usual_attribute});
}

std::unique_ptr<TerminalDisplay> TerminalDisplay::open(const char* type, std::FILE* out, std::FILE* in,
                                                        bool colours_wanted) {
    const int terminal = isatty(fileno(out)) ? fileno(out) : fileno(in);
    std::unique_ptr<ScreenOutput> output = ScreenOutput::open(fileno(out), terminal);
    if (!output) return nullptr;
    std::optional<termios> shell_modes{termios{}};
    if (tcgetattr(terminal, &*shell_modes) != 0) shell_modes.reset();
    // The size is the terminal's own, never LINES and COLUMNS of the
    // environment, which are often left over from another terminal.
    use_env(FALSE);
    use_tioctl(TRUE);
    SCREEN* screen = newterm(type, output->library_file(), in);
    if (screen == nullptr) return nullptr;
    set_term(screen);
    raw();
    noecho();
    nonl();
    if (!output->capture_library()) {
        endwin();
        delscreen(screen);
        return nullptr;
    }
    // Keys are read by the platform, never by the library; it must not cut
    // a refresh short because keys are waiting.
    typeahead(-1);
    idlok(stdscr, TRUE);
    auto session = std::make_unique<Session>();
    session->screen = screen;
    session->output = std::move(output);
    session->terminal = terminal;
    session->shell_modes = shell_modes;
    session->terminal_colours = capability("sgr0") + capability("op");
    session->emergency_reset = session->terminal_colours + capability("cnorm");
    if (const char* move = tigetstr("cup"); is_set(move))
        session->emergency_reset += without_padding(tiparm(move, far_below, 0));
    if (const char* region = tigetstr("csr"); is_set(region))
        session->start_state = without_padding(tiparm(region, 0, LINES - 1));
    session->start_state += capability("sgr0");
    session->start_colours(colours_wanted);
    stay_on_main_screen(*session->output);
    const cchar_t blank = session->character_of(Cell{' ', usual_attribute});
    wbkgrndset(stdscr, &blank);

    std::unique_ptr<TerminalDisplay> display(new TerminalDisplay(std::move(session)));
    display->ask_to_hold_screen();
    // With the first screen.
    display->session_->output->add(display->session_->start_state);
    return display;
}

// The library's settings of the terminal went into memory with its output,
// so the modes come back here, at once rather than after the output drains.
TerminalDisplay::~TerminalDisplay() {
    set_term(session_->screen);
    // With the usual colours as pair 0 the library's end would clear the
    // bottom row in them.
    if (session_->usual_colours_are_pair_0) use_default_colors();
    endwin();
    leave_for_the_shell();
    if (grown_) session_->output->add(resize_request(size_before_));
    session_->output->send_until(after_last_send_wait());
    if (session_->shell_modes) tcsetattr(session_->terminal, TCSANOW, &*session_->shell_modes);
    delscreen(session_->screen);
}

// Without the library's end and resumption, which would draw the screen
// again in the terminal's own colours as the usual ones.
void TerminalDisplay::give_terminal_back() {
    Session& session = *session_;
    if (session.shell_modes) {
        session.program_modes.emplace();
        if (tcgetattr(session.terminal, &*session.program_modes) != 0) session.program_modes.reset();
        tcsetattr(session.terminal, TCSANOW, &*session.shell_modes);
    }
    leave_for_the_shell();
    session.output->send_until(after_last_send_wait());
    session.output->give_back_flags();
}

void TerminalDisplay::take_terminal_again() {
    Session& session = *session_;
    if (session.program_modes) tcsetattr(session.terminal, TCSANOW, &*session.program_modes);
    session.output->take_flags_again();
    session.output->add(session.start_state);
    resize();
}

void TerminalDisplay::show(const ScreenCells& cells, int row, int column) {
    cursor_row_ = row;
    cursor_column_ = std::min(column, screen_columns);
    if (!size_known_) {
        shown_ = cells;
        resize();
        return;
    }
    if (!too_small_)
        for (const CellRun& run : changed_runs(shown_, cells)) session_->draw_run(cells, run);
    shown_ = cells;
    if (!too_small_) place_cursor();
    session_->output->send();
}

void TerminalDisplay::resize() {
    take_size();
    session_->output->send();
}

// A terminal too small for the screen is first asked to grow, and given a
// moment to do so before the notice shows. The old size comes back at the
// end, when the terminal took the one asked.
void TerminalDisplay::ask_to_hold_screen() {
    const std::optional<WindowSize> size = window_size_of(session_->terminal);
    if (!size || holds_screen(*size) || inside_multiplexer()) return;
    size_before_ = *size;
    asked_size_ = grown_to_hold_screen(*size);
    session_->output->add(resize_request(*asked_size_));
    session_->output->send_until(after_last_send_wait());
    wait_for_size_other_than(session_->terminal, *size, growth_wait);
}

void TerminalDisplay::take_size() {
    if (const std::optional<WindowSize> size = window_size_of(session_->terminal)) {
        resize_term(size->rows, size->columns);
        if (size == asked_size_) grown_ = true;
    }
    size_known_ = true;
    too_small_ = LINES < screen_rows || COLS < screen_columns;
    if (too_small_)
        draw_notice();
    else
        draw_all();
}

void TerminalDisplay::draw_all() {
    // The erased window holds blanks in the usual colours; only the other
    // cells are drawn on it.
    werase(stdscr);
    ScreenCells erased;
    erased.fill(Cell{' ', usual_attribute});
    for (const CellRun& run : changed_runs(erased, shown_)) session_->draw_run(shown_, run);
    // The terminal may have moved or dropped cells as it changed size, so
    // nothing on it is taken as known.
    clearok(curscr, TRUE);
    place_cursor();
}

void TerminalDisplay::draw_notice() {
    const std::array<std::string, notice_rows> lines = notice_lines(COLS, LINES);
    werase(stdscr);
    int row = 0;
    for (const std::string& line : lines) mvwaddnstr(stdscr, row++, 0, line.c_str(), COLS);
    clearok(curscr, TRUE);
    wmove(stdscr, std::min(row, LINES - 1), 0);
    wnoutrefresh(stdscr);
    doupdate();
}

void TerminalDisplay::place_cursor() {
    wmove(stdscr, cursor_row_ - 1, cursor_column_ - 1);
    wnoutrefresh(stdscr);
    doupdate();
}

// What the shell expects after the program: the terminal's own colours, the
// cursor below the last screen.
void TerminalDisplay::leave_for_the_shell() {
    session_->output->add(session_->terminal_colours);
    leave_cursor_below();
}

// The library leaves the cursor on the terminal's bottom row, where the
// shell's prompt would cover the last screen's bottom row. The prompt
// belongs below the program's last output: on the cursor's own row when that
// row is empty, as a prompt would follow the program's last line end, else
// on the row after it. When that row is past the terminal's bottom, one line
// end there scrolls the terminal so that it comes in.
void TerminalDisplay::leave_cursor_below() {
    const char* move = tigetstr("cup");
    if (!is_set(move)) return;
    // Rows count from 0 here, so the cursor's row is the number of the next.
    const int next_row = too_small_ ? notice_rows : cursor_row_ - (cursor_row_is_empty() ? 1 : 0);
    std::string bytes;
    if (next_row < LINES)
        bytes = without_padding(tiparm(move, next_row, 0));
    else
        bytes = without_padding(tiparm(move, LINES - 1, 0)) + "\r\n";
    session_->output->add(bytes);
}

void TerminalDisplay::add_to_output(std::string_view bytes) { session_->output->add(bytes); }

bool TerminalDisplay::cursor_row_is_empty() const {
    for (int column = 0; column < screen_columns; ++column)
        if (shown_[(cursor_row_ - 1) * screen_columns + column].code != ' ') return false;
    return true;
}

void TerminalDisplay::bell() {
    beep();
    session_->output->send();
}

// A crash cannot tell whether the terminal took the size asked; one that
// did not has the old size still, and asking for it changes nothing.
std::string TerminalDisplay::emergency_reset() const {
    return session_->emergency_reset + (asked_size_ ? resize_request(size_before_) : "");
}

}  // namespace abacora
