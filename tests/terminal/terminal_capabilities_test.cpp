// The expansion of parameterised strings: the plain ones are put together
// by the program itself, every other by terminfo, and each must come out as
// terminfo's own interpreter has it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "terminal/terminal_capabilities.h"

namespace abacora {
namespace {

// tiparm's own answer, from the end of this file: term.h makes a macro of
// every capability's long name, the names of the fields used here.
std::string by_terminfo(const std::string& pattern, int first, int second);

void expect_as_terminfo(const std::string& pattern) {
    for (const auto& [first, second] : {std::pair{0, 0}, {7, 79}, {9, 15}, {15, 8}, {24, 9}, {99, 100}, {255, 1234}}) {
        EXPECT_EQ(expanded(pattern, first, second), by_terminfo(pattern, first, second))
            << pattern << " with " << first << ", " << second;
        // A string of one parameter is expanded with one.
        if (pattern.find("%p2") == std::string::npos) {
            EXPECT_EQ(expanded(pattern, first), by_terminfo(pattern, first, 0)) << pattern << " with " << first;
        }
    }
}

TEST(ExpandedTest, TheMovesColoursAndRegionsOfEachTerminalTypeComeOutAsTerminfoHasThem) {
    for (const char* type : {"xterm-256color", "xterm-16color", "xterm", "vt100", "vt220", "screen", "linux",
                             "tmux-256color", "ansi"}) {
        const std::optional<TerminalCapabilities> found = capabilities_of(type);
        if (!found) continue;
        for (const std::string* pattern : {&found->cursor_address, &found->column_address, &found->row_address,
                                           &found->parm_right, &found->scroll_region, &found->foreground,
                                           &found->background})
            expect_as_terminfo(*pattern);
    }
}

// Strings that terminfo must expand, beside ones the program expands in ways
// that the terminal types above do not show.
TEST(ExpandedTest, StringsCloseToThePlainFormComeOutAsTerminfoHasThem) {
    for (const char* pattern :
         {"", "\x1b[H", "%%", "100%%%p1%d", "%p2%d;%p1%dH", "%i%p2%d%p1%d", "%p1%d%i%p2%d", "%i%i%p1%d", "%p1%02d",
          "%p1%3d", "%p1%c", "%p1%x", "%p1%", "%p1%dX%", "%d", "%p1%p2%d%d", "%p1%{1}%+%d", "%{2}%{30}%-%d",
          "%p1%p2%=%d%p1%p2%<%d%p1%p2%>%d", "%{99999999999}%d", "%{12%d", "%p1%{2}%*%d", "%'a'%d", "%'%'%d",
          "%'\xe9'%d", "%?%p1%{1}%=%t%'%'%;%p1%'('%+%d",
          "%?%p1%{8}%<%t3%p1%d%e9%;", "%?%p1%p2%>%tA%;B", "%?%p1%?%p2%tX%eY%;%tZ%eW%;!",
          "\x1b[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m",
          "%?%p1%{9}%>%t%p1%{10}%-%d%e%?%p2%tb%;%;%%"})
        expect_as_terminfo(pattern);
}

}  // namespace
}  // namespace abacora

#include <term.h>

namespace abacora {
namespace {

std::string by_terminfo(const std::string& pattern, int first, int second) {
    return tiparm(pattern.c_str(), first, second);
}

}  // namespace
}  // namespace abacora
