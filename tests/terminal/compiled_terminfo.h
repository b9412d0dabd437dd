#pragma once
// A terminal type of the test's own, compiled with tic into a terminfo
// directory that goes with the object, for a terminal that the system's
// database may not hold.

#include <string>

#include "tests/terminal/pty_process.h"

namespace abacora::testing {

// tmux's own type with exactly 16 colours: the colours with bright ones and
// no more. Without the background colour erase, as tmux's, so that every
// cell the program clears is drawn and a pane's capture shows its colours.
inline constexpr const char* sixteen_colour_type = "abacora-16color";
inline constexpr const char* sixteen_colour_source =
    "abacora-16color|tmux with exactly 16 colours,\n"
    "\tcolors#16, pairs#256, use=tmux-256color,\n";

class CompiledTerminfo {
public:
    // `source`: the entry as tic reads it; `use=` may name the system's.
    explicit CompiledTerminfo(const std::string& source);
    bool compiled() const { return compiled_; }
    // "TERMINFO=<directory>", for the environment of a program.
    std::string setting() const { return "TERMINFO=" + directory_.path(); }

private:
    TemporaryDirectory directory_;
    bool compiled_ = false;
};

}  // namespace abacora::testing
