// The floor for start-up: the program's title screen drawn with terminfo
// alone, as a small C program would. It reads the entry once (setupterm),
// takes the strings it needs (tigetstr, tiparm), writes the whole title in
// one write, waits for a key in raw mode and ends, giving the modes and the
// terminal's colours back. It uses nothing of the C++ library, whose
// loading would cost more than the rest.

#include <cstring>

#include <term.h>
#include <termios.h>
#include <unistd.h>

namespace {

struct Text {
    int row;     // from 0
    int column;  // from 0
    int foreground;
    int background;
    const char* text;
};

// The title as the program draws it, in the terminal's colour numbers.
constexpr Text title[] = {
    {5, 33, 15, 5, " Abacora."},
    {7, 24, 14, 0, "Version 1.0  -  desk calculations at the keyboard"},
    {10, 23, 10, 0, "PRESS:-"},
    {11, 23, 10, 0, " 1 = Recall Adder"},
    {12, 31, 10, 0, "2 = Six Column Adder"},
    {13, 31, 10, 0, "3 = Bank Statement"},
    {14, 31, 10, 0, "4 = Abort to DOS."},
};
constexpr int usual_foreground = 10;
constexpr int usual_background = 0;

// The screen's bytes, gathered for the one write.
char bytes[4096];
std::size_t length = 0;

void add(const char* text) {
    if (text == nullptr || text == reinterpret_cast<const char*>(-1)) return;
    const std::size_t size = std::strlen(text);
    if (length + size > sizeof bytes) return;
    std::memcpy(bytes + length, text, size);
    length += size;
}

void add(const char* capability, int first, int second = 0) {
    if (capability != nullptr && capability != reinterpret_cast<const char*>(-1))
        add(tiparm(capability, first, second));
}

}  // namespace

int main() {
    int error = 0;
    if (setupterm(nullptr, STDOUT_FILENO, &error) != 0) return 1;
    const char* move = tigetstr("cup");
    const char* foreground = tigetstr("setaf");
    const char* background = tigetstr("setab");
    add(tigetstr("csr"), 0, lines - 1);
    add(tigetstr("sgr0"));
    add(foreground, usual_foreground);
    add(background, usual_background);
    add(tigetstr("clear"));
    int shown_foreground = usual_foreground;
    int shown_background = usual_background;
    for (const Text& text : title) {
        add(move, text.row, text.column);
        if (text.foreground != shown_foreground) add(foreground, shown_foreground = text.foreground);
        if (text.background != shown_background) add(background, shown_background = text.background);
        add(text.text);
    }
    add(move, 15, 0);

    termios shell{};
    tcgetattr(STDIN_FILENO, &shell);
    termios raw = shell;
    cfmakeraw(&raw);
    tcsetattr(STDIN_FILENO, TCSANOW, &raw);
    if (write(STDOUT_FILENO, bytes, length) < 0) return 1;
    char key = 0;
    if (read(STDIN_FILENO, &key, 1) < 0) return 1;
    length = 0;
    add(tigetstr("sgr0"));
    add(tigetstr("op"));
    if (write(STDOUT_FILENO, bytes, length) < 0) return 1;
    tcsetattr(STDIN_FILENO, TCSANOW, &shell);
    return 0;
}
