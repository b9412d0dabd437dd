#include "terminal/terminal_type.h"

// term.h defines a macro for every capability name, so it stays in this file.
#define NCURSES_WIDECHAR 1
#define NCURSES_NOMACROS
#include <curses.h>
#include <term.h>

namespace abacora {

namespace {

bool has_string(const char* name) {
    const char* text = tigetstr(name);
    return text != nullptr && text != reinterpret_cast<char*>(-1);
}

}  // namespace

std::string why_terminal_type_is_unusable(const char* type, int fd) {
    int found = 0;
    if (setupterm(type, fd, &found) != OK || found != 1) return "is unknown";
    // The screen is drawn by placing the cursor cell by cell; a terminal
    // that cannot do that would show the title as one run-on line.
    const bool drivable = has_string("cup") && has_string("clear");
    del_curterm(cur_term);
    return drivable ? "" : "cannot place the cursor and clear the screen";
}

}  // namespace abacora
