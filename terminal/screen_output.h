#pragma once
// How the screen's bytes reach the terminal: never with a write that
// blocks, so that a terminal that takes no more output (its reader stalled,
// its output stopped, a pipe that nobody reads) cannot hold the program,
// its keys or its signals. On a terminal the program writes through an open
// file of its own, made non-blocking: the one that the shell shares with it
// keeps its flags whatever happens. Output into a pipe or a file is made
// non-blocking itself, and given back as it was.

#include <chrono>
#include <memory>
#include <string>
#include <string_view>

namespace abacora {

class ScreenOutput {
public:
    using Clock = std::chrono::steady_clock;

    // Bytes for the descriptor `out`: on a terminal, for its device opened
    // again; none when no descriptor can be had.
    static std::unique_ptr<ScreenOutput> open(int out);
    // Closes the output's own descriptor, or gives `out` its flags back.
    ~ScreenOutput();
    ScreenOutput(const ScreenOutput&) = delete;
    ScreenOutput& operator=(const ScreenOutput&) = delete;

    // The descriptor written to, for a poll for room.
    int fd() const { return fd_; }
    // The flags to give back to the descriptor when the program goes, -1
    // when it is the output's own and nobody else's.
    int shared_flags() const { return shared_ ? shared_flags_ : -1; }
    // A shared output's flags as the shell had them, while the program is
    // stopped, and without blocking again once it goes on.
    void give_back_flags();
    void take_flags_again();

    // Bytes to go out after those added before.
    void add(std::string_view bytes);
    // True while bytes wait for the output to take them.
    bool waiting() const { return !pending_.empty(); }
    // True while the output took less than it was given at the last write:
    // it has no room for more now.
    bool full() const { return full_; }
    // True while a terminal line slower than a pseudo-terminal's (a serial
    // line set to 9600 baud) is still sending what it was given, which the
    // kernel would otherwise queue by the kilobyte.
    bool line_busy() const;
    // When a slow line will have sent what it was given.
    Clock::time_point line_free_at() const { return line_free_at_; }
    // One write of what waits; what the output does not take waits on.
    void send();
    // Sends what the output takes until `deadline`, and keeps the rest: for
    // the start and the end, which must never hang on the terminal.
    void send_until(Clock::time_point deadline);

private:
    ScreenOutput(int fd, bool shared, int shared_flags, double line_bytes_per_second);
    enum class Written { all, some, none, never };
    Written write_once();

    int fd_;
    bool shared_;
    int shared_flags_;
    std::string pending_;
    bool full_ = false;
    // A slow line's speed, 0 for any other output, and when it will have
    // sent the bytes written so far.
    double line_bytes_per_second_;
    Clock::time_point line_free_at_{};
};

}  // namespace abacora
