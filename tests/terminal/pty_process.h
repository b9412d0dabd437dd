#pragma once
// A program run on a pseudo-terminal of a given size, for the tests and
// benchmarks that need a real terminal but no terminal emulator. Every wait
// here is for the other process and is bounded.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>
#include <termios.h>

namespace abacora::testing {

class PtyProcess {
public:
    // Starts `program` with `arguments` on a new terminal of rows x columns
    // of type `term`, in `directory`, with the settings `environment` (each
    // "NAME=value") added to its environment, and each "NAME" alone removed
    // from it.
    PtyProcess(const std::string& program, const std::vector<std::string>& arguments, int rows,
               int columns, const std::string& term, const std::string& directory,
               const std::vector<std::string>& environment = {});
    // Kills the program if it still runs.
    ~PtyProcess();
    PtyProcess(const PtyProcess&) = delete;
    PtyProcess& operator=(const PtyProcess&) = delete;

    // Reads the program's output until it holds `text` or `seconds` pass;
    // true when the text came.
    bool read_until(std::string_view text, double seconds = 5);
    // Reads at most `bytes` of what is waiting, without waiting, as a slow
    // link takes them; how many it read.
    std::size_t read_at_most(std::size_t bytes);
    // Reads what the program left on the terminal once it has ended, for at
    // most `seconds`.
    void read_rest(double seconds = 2);
    // Everything the program has written so far.
    const std::string& output() const { return output_; }
    void forget_output() { output_.clear(); }

    void type(std::string_view bytes);
    // Types `bytes` as fast as the terminal takes them, reading the
    // program's output meanwhile, for at most `seconds`; true when every
    // byte went in.
    bool paste(std::string_view bytes, double seconds);
    // The terminal's modes as the program sees them.
    termios modes() const;
    // The path of the program's side of the terminal.
    const std::string& terminal_name() const { return slave_name_; }
    // Gives the terminal a new size, which sends the program SIGWINCH.
    void resize(int rows, int columns);
    void send_signal(int signal);
    // Closes the terminal's far side, as when a terminal window is closed.
    void hang_up();
    // Waits up to `seconds` for the program to end; its wait status, or none
    // while it still runs.
    std::optional<int> wait_for_end(double seconds = 5);
    pid_t pid() const { return pid_; }

private:
    // Reads what is waiting, at most `most` bytes, blocking at most
    // `milliseconds`; false at the terminal's end.
    bool read_some(int milliseconds, std::size_t most = SIZE_MAX);

    int master_ = -1;
    std::string slave_name_;
    pid_t pid_ = -1;
    std::optional<int> status_;
    std::string output_;
};

// Adds each "NAME=value" of `settings` to the environment and removes each
// "NAME" alone from it; for a child about to run a program.
void change_environment(const std::vector<std::string>& settings);

// A fresh directory under /tmp, removed with the object.
class TemporaryDirectory {
public:
    TemporaryDirectory();
    ~TemporaryDirectory();
    TemporaryDirectory(const TemporaryDirectory&) = delete;
    TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

}  // namespace abacora::testing
