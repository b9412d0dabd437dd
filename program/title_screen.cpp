#include "program/title_screen.h"

#include <array>
#include <string_view>

namespace abacora {

namespace {

constexpr std::string_view title = " Abacora.";
constexpr std::string_view credit_notice = "Version 1.0  -  desk calculations at the keyboard";
constexpr int menu_column = 32;

// The menu lines in order; the second and fourth end their line, so the
// tab before the next one starts a new row.
struct MenuLine {
    std::string_view text;
    End end;
};
constexpr std::array<MenuLine, 4> menu_lines{{
    {"1 = Recall Adder", End::stay},
    {"2 = Six Column Adder", End::line},
    {"3 = Bank Statement", End::stay},
    {"4 = Abort to DOS.", End::line},
}};

}  // namespace

void draw_title_screen(Screen& screen) {
    screen.set_colours(colour::bright_white, colour::magenta);
    screen.place_cursor(6, 34);
    screen.text(title, End::line);

    screen.set_colours(colour::light_cyan, colour::black);
    screen.place_cursor(8, 25);
    screen.text(credit_notice, End::line);

    screen.place_cursor(11, 24);
    screen.set_colours(colour::light_green);
    screen.text("PRESS:-", End::line);
    for (const MenuLine& line : menu_lines) {
        screen.tab(menu_column);
        screen.text(line.text, line.end);
    }
}

}  // namespace abacora
