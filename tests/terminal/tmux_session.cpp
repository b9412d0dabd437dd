/*
 * A command runs in a detached tmux session on a server with a socket of its own, and the tests
 * type into it and read its screen back. Each action is a separate tmux call through the shell,
 * whose printed output is the only result. Nothing reports when the program has reacted, so the
 * waits poll: one reads the screen, the other the file that receives the command's exit status.
 */
#include "tests/terminal/tmux_session.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace abacora::testing {

namespace {

// Together 200 tries of 25 ms sleep for about 5 seconds, to which the time of the tmux calls is
// added.
constexpr int tries = 200;
constexpr auto between_tries = std::chrono::milliseconds(25);

// Makes one shell word of any text. A single quote can't stand inside single quotes, so it closes
// them, adds an escaped quote and opens them again: it's becomes 'it'\''s'.
std::string quoted(const std::string& text) {
    std::string result = "'";
    for (char c : text) result += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return result + "'";
}

// A command that fails to start or prints nothing gives an empty string; its exit status is
// dropped.
std::string output_of(const std::string& command) {
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        std::size_t count;
        while ((count = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, count);
        pclose(pipe);
    }
    return output;
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

}  // namespace

bool tmux_installed() { return std::system("tmux -V >/dev/null 2>&1") == 0; }

TmuxSession::TmuxSession(const std::string& command, int columns, int rows, const std::string& directory)
    : socket_(socket_directory_.path() + "/socket"), directory_(directory) {
    // The sleep keeps the pane open after the command ends, so its last screen can still be read.
    // The status file's relative path falls in the directory given with -c.
    const std::string shell_command = command + "; echo $? > status; exec sleep 120";
    tmux("-f /dev/null new-session -d -s test -x " + std::to_string(columns) + " -y " + std::to_string(rows) +
         " -c " + quoted(directory) + " " + quoted(shell_command));
}

// The server leaves its socket behind; the socket's directory, a member,
// goes with it once the server has been told to end.
TmuxSession::~TmuxSession() { tmux("kill-server"); }

std::string TmuxSession::tmux(const std::string& arguments) {
    return output_of("tmux -S " + quoted(socket_) + " " + arguments + " 2>/dev/null");
}

std::vector<std::string> TmuxSession::rows() { return lines_of(tmux("capture-pane -p -t test")); }

std::vector<std::string> TmuxSession::rows_with_history(int lines) {
    return lines_of(tmux("capture-pane -p -S -" + std::to_string(lines) + " -t test"));
}

std::vector<std::string> TmuxSession::rows_with_colours() {
    return lines_of(tmux("capture-pane -e -p -t test"));
}

// Unlike the capture above, -N keeps the spaces at the ends of rows.
std::vector<std::string> TmuxSession::whole_rows_with_colours() {
    return lines_of(tmux("capture-pane -e -N -p -t test"));
}

// The condition must cope with no rows at all, which is what a failed capture gives.
bool TmuxSession::wait_for(const std::function<bool(const std::vector<std::string>&)>& wanted) {
    for (int i = 0; i < tries; ++i) {
        if (wanted(rows())) return true;
        std::this_thread::sleep_for(between_tries);
    }
    return false;
}

void TmuxSession::press(const std::string& key_name) { tmux("send-keys -t test " + key_name); }

// With -l the text is sent as characters, so "Enter" here is five letters and not the key.
void TmuxSession::type(const std::string& text) { tmux("send-keys -t test -l " + quoted(text)); }

void TmuxSession::type_line(const std::string& text) {
    type(text);
    press("Enter");
}

void TmuxSession::resize(int columns, int rows) {
    tmux("resize-window -t test -x " + std::to_string(columns) + " -y " + std::to_string(rows));
}

std::pair<int, int> TmuxSession::cursor() {
    int x = -1, y = -1;
    std::sscanf(tmux("display-message -p -t test '#{cursor_x} #{cursor_y}'").c_str(), "%d %d", &x, &y);
    // tmux gives x first and counts from 0; the result is row, then column, from 1. Without an
    // answer it is {0, 0}.
    return {y + 1, x + 1};
}

pid_t TmuxSession::pane_pid() {
    return static_cast<pid_t>(std::atoi(tmux("display-message -p -t test '#{pane_pid}'").c_str()));
}

std::optional<int> TmuxSession::wait_for_status() {
    for (int i = 0; i < tries; ++i) {
        std::ifstream file(directory_ + "/status");
        int status = 0;
        // The read also fails while the file exists but is still empty, and is then tried again.
        if (file >> status) return status;
        std::this_thread::sleep_for(between_tries);
    }
    return std::nullopt;
}

std::vector<std::string> trimmed_rows(const std::vector<std::string>& rows) {
    std::vector<std::string> trimmed;
    for (std::string row : rows) {
        // In a row of spaces alone the search gives npos, and npos + 1 wraps to 0, so the whole
        // row is erased.
        row.erase(row.find_last_not_of(' ') + 1);
        trimmed.push_back(row);
    }
    return trimmed;
}

std::string shown(const std::vector<std::string>& rows) {
    std::string text;
    for (const std::string& row : rows) text += "|" + row + "\n";
    return text;
}

}  // namespace abacora::testing
