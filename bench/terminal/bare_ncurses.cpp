// The yardstick for start-up: a bare ncurses program that shows one line,
// waits for a key and ends.

#include <clocale>

#include <curses.h>

int main() {
    std::setlocale(LC_CTYPE, "");
    initscr();
    raw();
    noecho();
    mvaddstr(14, 31, "4 = Abort to DOS.");
    refresh();
    getch();
    endwin();
    return 0;
}
