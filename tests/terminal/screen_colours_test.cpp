// Every cell of the program's screens in the colours the screen model gives
// it, as tmux shows them: the same key script runs on the headless console
// and on the built program, and each cell of the pane is compared with the
// model's, on a terminal with 256 colours, with exactly 16 and with 8, and
// after a stop.

#include <gtest/gtest.h>

#include <array>
#include <csignal>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "tests/support/processes.h"
#include "tests/support/program_run.h"
#include "tests/terminal/compiled_terminfo.h"
#include "tests/terminal/pty_process.h"
#include "tests/terminal/tmux_session.h"

namespace abacora::testing {
namespace {

constexpr int default_colour = -1;
constexpr int blink_bit = 0x80;
constexpr int bright_bit = 8;
// The screen's colours 0 to 7 as terminal colour numbers.
constexpr std::array<int, 8> terminal_colour_of{0, 4, 2, 6, 1, 5, 3, 7};

// How a cell looks on the terminal.
struct CellLook {
    int foreground = default_colour;
    int background = default_colour;
    bool bold = false;
    bool blink = false;
    bool blank = true;
    friend bool operator==(const CellLook&, const CellLook&) = default;
};

std::string described(const CellLook& look) {
    return "fg " + std::to_string(look.foreground) + " bg " + std::to_string(look.background) +
           (look.bold ? " bold" : "") + (look.blink ? " blink" : "");
}

// One attribute sequence's parameters applied to the look of the cells that
// follow.
void apply_attributes(const std::string& parameters, CellLook& look) {
    std::vector<int> codes;
    std::istringstream in(parameters);
    for (std::string code; std::getline(in, code, ';');) codes.push_back(code.empty() ? 0 : std::stoi(code));
    if (codes.empty()) codes.push_back(0);
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const int code = codes[i];
        if (code == 0) look = CellLook{};
        else if (code == 1) look.bold = true;
        else if (code == 22) look.bold = false;
        else if (code == 5) look.blink = true;
        else if (code == 25) look.blink = false;
        else if (code >= 30 && code <= 37) look.foreground = code - 30;
        else if (code >= 90 && code <= 97) look.foreground = code - 90 + bright_bit;
        else if (code == 39) look.foreground = default_colour;
        else if (code >= 40 && code <= 47) look.background = code - 40;
        else if (code >= 100 && code <= 107) look.background = code - 100 + bright_bit;
        else if (code == 49) look.background = default_colour;
        else if ((code == 38 || code == 48) && i + 2 < codes.size() && codes[i + 1] == 5) {
            (code == 38 ? look.foreground : look.background) = codes[i + 2];
            i += 2;
        }
    }
}

// The looks of the cells of the pane's rows as capture-pane -e reports them:
// an attribute sequence holds until the next, across rows too.
std::vector<std::vector<CellLook>> looks_of(const std::vector<std::string>& rows) {
    std::vector<std::vector<CellLook>> looks;
    CellLook look;
    for (const std::string& row : rows) {
        std::vector<CellLook>& cells = looks.emplace_back();
        for (std::size_t at = 0; at < row.size(); ++at) {
            const unsigned char byte = static_cast<unsigned char>(row[at]);
            if (byte == 0x1b && at + 1 < row.size() && row[at + 1] == '[') {
                const std::size_t end = row.find_first_not_of("0123456789;", at + 2);
                if (end == std::string::npos) break;
                if (row[end] == 'm') apply_attributes(row.substr(at + 2, end - at - 2), look);
                at = end;
            } else if ((byte & 0xC0) != 0x80) {  // not the continuation of a UTF-8 character
                CellLook cell = look;
                cell.blank = byte == ' ';
                cells.push_back(cell);
            }
        }
    }
    return looks;
}

// How the display shows a cell of the model: on a terminal of 8 colours a
// bright foreground is bold. Blanks show only their background.
CellLook look_of(const Cell& cell, bool eight_colours) {
    CellLook look;
    look.blank = cell.code == ' ';
    look.background = terminal_colour_of[(cell.attribute >> 4) & 7];
    if (look.blank) return look;
    const int foreground = cell.attribute & 15;
    look.foreground = terminal_colour_of[foreground & 7];
    if (foreground & bright_bit) {
        if (eight_colours) look.bold = true;
        else look.foreground += bright_bit;
    }
    look.blink = (cell.attribute & blink_bit) != 0;
    return look;
}

CellLook as_blank(CellLook look) {
    if (!look.blank) return look;
    CellLook blank;
    blank.background = look.background;
    return blank;
}

// Clears the terminal and writes on it, as the shell might while the program
// is stopped.
void scribble_on_terminal_of(pid_t pid) {
    char terminal[256] = {};
    const std::string link = "/proc/" + std::to_string(pid) + "/fd/0";
    if (readlink(link.c_str(), terminal, sizeof terminal - 1) <= 0) return;
    const int fd = open(terminal, O_WRONLY | O_NOCTTY);
    if (fd < 0) return;
    const std::string scribble = "\x1b[H\x1b[2J$ jobs\r\n[1]+  Stopped\r\n";
    EXPECT_EQ(write(fd, scribble.data(), scribble.size()), static_cast<ssize_t>(scribble.size()));
    close(fd);
}

struct ScreenCase {
    const char* name;
    // Keys typed one by one, then lines each ended by Enter.
    std::string keys;
    std::vector<std::string> lines;
};

const ScreenCase screen_cases[] = {
    {"Title", "", {}},
    {"RecallAdder", "1", {"12", "3.5"}},
    {"ColumnAdder", "2", {}},
    {"Bank", "3", {}},
};

struct Terminal {
    const char* name;
    const char* term;
    bool eight_colours;
};

// The one with exactly 16 colours is compiled by the test.
const Terminal terminals[] = {
    {"ManyColours", "tmux-256color", false},
    {"SixteenColours", sixteen_colour_type, false},
    {"EightColours", "screen", true},
};

void PrintTo(const Terminal& terminal, std::ostream* out) { *out << terminal.name; }
void PrintTo(const ScreenCase& screen, std::ostream* out) { *out << screen.name; }

std::vector<std::string> model_rows(const Screen& screen) {
    std::vector<std::string> rows;
    for (int row = 1; row <= screen_rows; ++row) rows.push_back(screen.row_text(row));
    return trimmed_rows(rows);
}

class ScreenColoursTest : public ::testing::TestWithParam<std::tuple<Terminal, ScreenCase>> {
protected:
    void SetUp() override { ASSERT_TRUE(tmux_installed()) << "the terminal tests need tmux (apt-get install tmux)"; }

    // The screen the key script leaves on the headless console.
    static Screen model_screen(const ScreenCase& screen) {
        ProgramRun run;
        run.keyboard.type(screen.keys);
        for (const std::string& line : screen.lines) run.keyboard.type_line(line);
        run.run();
        return run.screen();
    }

    static void type_script(TmuxSession& tmux, const ScreenCase& screen) {
        for (char key : screen.keys) tmux.type(std::string(1, key));
        for (const std::string& line : screen.lines) tmux.type_line(line);
    }

    // Every cell of the pane against the model's; the first few differences.
    static std::string differences(TmuxSession& tmux, const Screen& model, bool eight_colours) {
        const auto looks = looks_of(tmux.whole_rows_with_colours());
        std::string found;
        int count = 0;
        for (int row = 1; row <= screen_rows; ++row)
            for (int column = 1; column <= screen_columns; ++column) {
                const CellLook wanted = look_of(model.cell(row, column), eight_colours);
                const bool shown = row <= static_cast<int>(looks.size()) &&
                                   column <= static_cast<int>(looks[row - 1].size());
                const CellLook got = shown ? as_blank(looks[row - 1][column - 1]) : CellLook{};
                if (shown && got == wanted) continue;
                if (++count <= 5)
                    found += "row " + std::to_string(row) + " column " + std::to_string(column) + ": wanted " +
                             described(wanted) + ", shown " + (shown ? described(got) : "nothing") + "\n";
            }
        return found;
    }

    TemporaryDirectory directory;
};

TEST_P(ScreenColoursTest, EveryCellInTheModelsColoursAlsoAfterAStop) {
    const auto& [terminal, screen] = GetParam();
    const Screen model = model_screen(screen);
    const std::vector<std::string> rows = model_rows(model);
    const CompiledTerminfo sixteen_colours(sixteen_colour_source);
    ASSERT_TRUE(sixteen_colours.compiled()) << "tic could not compile the terminal with 16 colours";
    TmuxSession tmux(sixteen_colours.setting() + " TERM=" + std::string(terminal.term) + " '" + ABACORA_BINARY + "'",
                     80, 25, directory.path());
    ASSERT_TRUE(tmux.wait_for([](const auto& shown) {
        return shown.size() > 14 && shown[14].find("4 = Abort") != std::string::npos;
    })) << shown(tmux.rows());
    type_script(tmux, screen);
    ASSERT_TRUE(tmux.wait_for([&](const auto& shown) { return trimmed_rows(shown) == rows; })) << shown(tmux.rows());
    EXPECT_EQ(differences(tmux, model, terminal.eight_colours), "");

    const auto program = children_of(tmux.pane_pid());
    ASSERT_EQ(program.size(), 1u);
    const pid_t pid = program.begin()->first;
    kill(pid, SIGTSTP);
    ASSERT_TRUE(within(5, [&] { return status_of(pid) && status_of(pid)->state == 'T'; }));
    scribble_on_terminal_of(pid);
    kill(pid, SIGCONT);
    ASSERT_TRUE(tmux.wait_for([&](const auto& shown) { return trimmed_rows(shown) == rows; })) << shown(tmux.rows());
    EXPECT_EQ(differences(tmux, model, terminal.eight_colours), "");
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenColoursTest,
                         ::testing::Combine(::testing::ValuesIn(terminals), ::testing::ValuesIn(screen_cases)),
                         [](const auto& param) {
                             return std::string(std::get<0>(param.param).name) + std::get<1>(param.param).name;
                         });

}  // namespace
}  // namespace abacora::testing
