#pragma once
// A command run in a detached tmux server of its own, in a window of a given
// size, so that a test can read the terminal as a user would see it. When
// the command ends, its exit status goes to the file "status" in its
// directory and the pane keeps showing what the command left. The server's
// socket lies in a temporary directory of the session's, which goes with it,
// so that no test leaves a socket behind. Every wait is for tmux or the
// command, and is bounded.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

#include "tests/terminal/pty_process.h"

namespace abacora::testing {

// True when a tmux client can be run.
bool tmux_installed();

class TmuxSession {
public:
    TmuxSession(const std::string& command, int columns, int rows, const std::string& directory);
    ~TmuxSession();
    TmuxSession(const TmuxSession&) = delete;
    TmuxSession& operator=(const TmuxSession&) = delete;

    // The rows of the pane, trailing blanks removed.
    std::vector<std::string> rows();
    // The same, after the last `lines` rows that have scrolled off its top.
    std::vector<std::string> rows_with_history(int lines);
    // The rows with their colours and attributes as escape sequences.
    std::vector<std::string> rows_with_colours();
    // The same with every cell, trailing blanks too.
    std::vector<std::string> whole_rows_with_colours();
    // Polls the pane until `wanted` holds for its rows; false when it never
    // did within the bounded number of tries.
    bool wait_for(const std::function<bool(const std::vector<std::string>&)>& wanted);
    // Keys by tmux's names ("Up", "F1", "C-Left", "Escape", "4").
    void press(const std::string& key_name);
    // Characters typed as they are.
    void type(const std::string& text);
    // Characters typed, then Enter.
    void type_line(const std::string& text);
    void resize(int columns, int rows);
    // The cursor, row and column counted from 1.
    std::pair<int, int> cursor();
    // The command's exit status once it has ended, polled for a bounded time.
    std::optional<int> wait_for_status();
    // The process of the pane: the shell that runs the command.
    pid_t pane_pid();

private:
    std::string tmux(const std::string& arguments);

    TemporaryDirectory socket_directory_;
    std::string socket_;
    std::string directory_;
};

// The 25 rows of a screen model as the pane shows them: blanks at the end of
// a row removed.
std::vector<std::string> trimmed_rows(const std::vector<std::string>& rows);

// Rows as a failure message shows them, one a line after a "|".
std::string shown(const std::vector<std::string>& rows);

}  // namespace abacora::testing
