#include "console/terminal/terminal_display.h"

#include <algorithm>
#include <array>
#include <string_view>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "console/code_page.h"
#include "console/terminal/monochrome.h"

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
constexpr int notice_rows = 4;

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

// The library's start-up output, which it sends with the first update: the
// switch to the alternate screen, which would take the program's last screen
// away at the end, and settings the program sends itself (see
// `start_state`). It goes into a pipe that is thrown away, with the end of
// the library's visual mode and its resumption, after which the library
// writes each update at once instead of at every cursor move. The switches
// are blanked so that the end never sends the one back. False when there is
// no pipe for it.
bool stay_on_main_screen(int out_fd) {
    int nowhere[2];
    if (pipe2(nowhere, O_CLOEXEC) != 0) return false;
    const int terminal = dup(out_fd);
    const bool moved = terminal >= 0 && dup2(nowhere[1], out_fd) >= 0;
    if (moved) {
        endwin();
        doupdate();
        dup2(terminal, out_fd);
    }
    if (terminal >= 0) close(terminal);
    close(nowhere[0]);
    close(nowhere[1]);
    blank_capability("smcup");
    blank_capability("rmcup");
    return moved;
}

}  // namespace

struct TerminalDisplay::Session {
    struct Look {
        attr_t attributes = A_NORMAL;
        short pair = 0;
    };

    SCREEN* screen = nullptr;
    std::FILE* out = nullptr;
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
    SCREEN* screen = newterm(type, out, in);
    if (screen == nullptr) return nullptr;
    set_term(screen);
    raw();
    noecho();
    nonl();
    // Keys are read by the platform, never by the library; it must not cut
    // a refresh short because keys are waiting.
    typeahead(-1);
    idlok(stdscr, TRUE);
    auto session = std::make_unique<Session>();
    session->screen = screen;
    session->out = out;
    session->terminal_colours = capability("sgr0") + capability("op");
    session->emergency_reset = session->terminal_colours + capability("cnorm");
    if (const char* move = tigetstr("cup"); is_set(move))
        session->emergency_reset += without_padding(tiparm(move, far_below, 0));
    if (const char* region = tigetstr("csr"); is_set(region))
        session->start_state = without_padding(tiparm(region, 0, LINES - 1));
    session->start_state += capability("sgr0");
    session->start_colours(colours_wanted);
    if (!stay_on_main_screen(fileno(out))) {
        reset_shell_mode();
        delscreen(screen);
        return nullptr;
    }
    const cchar_t blank = session->character_of(Cell{' ', usual_attribute});
    wbkgrndset(stdscr, &blank);

    std::unique_ptr<TerminalDisplay> display(new TerminalDisplay(std::move(session)));
    display->send_start_state();
    return display;
}

TerminalDisplay::~TerminalDisplay() {
    set_term(session_->screen);
    // With the usual colours as pair 0 the library's end would clear the
    // bottom row in them.
    if (session_->usual_colours_are_pair_0) use_default_colors();
    endwin();
    leave_for_the_shell();
    delscreen(session_->screen);
}

// Without the library's end and resumption, which would draw the screen
// again in the terminal's own colours as the usual ones.
void TerminalDisplay::give_terminal_back() {
    reset_shell_mode();
    leave_for_the_shell();
}

void TerminalDisplay::take_terminal_again() {
    reset_prog_mode();
    send_start_state();
    resize();
}

void TerminalDisplay::send_start_state() {
    std::fputs(session_->start_state.c_str(), session_->out);
    std::fflush(session_->out);
}

void TerminalDisplay::show(const ScreenCells& cells, int row, int column) {
    cursor_row_ = row;
    cursor_column_ = std::min(column, screen_columns);
    if (!size_known_) {
        shown_ = cells;
        resize();
        return;
    }
    if (too_small_) {
        shown_ = cells;
        return;
    }
    for (const CellRun& run : changed_runs(shown_, cells)) session_->draw_run(cells, run);
    shown_ = cells;
    place_cursor();
}

void TerminalDisplay::resize() {
    winsize size{};
    if (ioctl(fileno(session_->out), TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0)
        resize_term(size.ws_row, size.ws_col);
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
    const std::array<std::string, 4> lines{
        "This program needs a terminal",
        "of at least 80 x 25 characters.",
        "This one is " + std::to_string(COLS) + " x " + std::to_string(LINES) + ".",
        "Please enlarge it.",
    };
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
    std::fputs(session_->terminal_colours.c_str(), session_->out);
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
    std::fwrite(bytes.data(), 1, bytes.size(), session_->out);
    std::fflush(session_->out);
}

bool TerminalDisplay::cursor_row_is_empty() const {
    for (int column = 0; column < screen_columns; ++column)
        if (shown_[(cursor_row_ - 1) * screen_columns + column].code != ' ') return false;
    return true;
}

void TerminalDisplay::bell() { beep(); }

std::string TerminalDisplay::emergency_reset() const { return session_->emergency_reset; }

}  // namespace abacora
