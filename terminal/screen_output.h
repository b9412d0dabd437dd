#pragma once
// How the screen's bytes reach the terminal. The terminal library writes
// with plain blocking writes and makes a write again when a signal
// interrupts it, so a terminal that takes no more output (its reader
// stalled, its output stopped, a pipe that nobody reads) would hold the
// program for ever, signals and all. Once the library has set the terminal
// up, its descriptor is a file in memory instead; what it writes there goes
// out from here, without blocking, while an end signal is watched for.

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include <sys/types.h>

namespace abacora {

class ScreenOutput {
public:
    using Clock = std::chrono::steady_clock;

    // Bytes for the descriptor `out`, for the program on the terminal
    // `terminal` (the same one when the screen goes to the terminal); none
    // when no descriptor is left for the library.
    static std::unique_ptr<ScreenOutput> open(int out, int terminal);
    // Puts back the file flags that `out` had.
    ~ScreenOutput();
    ScreenOutput(const ScreenOutput&) = delete;
    ScreenOutput& operator=(const ScreenOutput&) = delete;

    // The file to set the library up on: the terminal until the capture.
    std::FILE* library_file() const { return library_; }
    // From now on the library writes into memory; its terminal settings
    // then go nowhere, and the terminal keeps those it has.
    bool capture_library();
    // The output's file flags as the shell had them, while the program is
    // stopped, and without blocking again once it goes on.
    void give_back_flags();
    void take_flags_again();
    // Forgets what the library has written so far.
    void drop_library_bytes();
    // Bytes of the program's own, after what the library has written.
    void add(std::string_view bytes);
    // Sends everything written so far, waiting while the output takes
    // nothing. A signal that asks the program to end ends it from here
    // (ProgramExit), and what is not sent stays for the end.
    void send();
    // Sends what the output takes until `deadline`, and keeps the rest: for
    // the start and the end, which must never hang on the terminal.
    void send_until(Clock::time_point deadline);

private:
    ScreenOutput(int out, int flags, std::FILE* library);
    void take_library_bytes();
    std::size_t read_library_bytes(off_t offset);
    enum class Written { some, none, never };
    Written write_some();

    int out_;
    int out_flags_;
    std::FILE* library_;
    bool captured_ = false;
    std::string pending_;
};

}  // namespace abacora
