#pragma once
// A print command run for the printer: `/bin/sh -c COMMAND` with the
// printout on its standard input. What it writes on standard output (a
// spooler's "request id is ...") would land on the program's screen, so it
// goes to /dev/null; what it writes on standard error is kept, so that the
// reason for a failure can be told to the user after the program has ended.

#include <sys/types.h>

#include <memory>
#include <string>
#include <string_view>

namespace abacora {

class PrintCommand {
public:
    // Starts the command; none when it cannot be started.
    static std::unique_ptr<PrintCommand> start(const std::string& command);
    // A command not yet finished is let go, as `finish` lets go of one that
    // takes too long.
    ~PrintCommand();
    PrintCommand(const PrintCommand&) = delete;
    PrintCommand& operator=(const PrintCommand&) = delete;

    // All the bytes to the command; false when it has stopped reading.
    bool feed(std::string_view bytes);

    // Ends the command's input and waits at most `seconds` for it to end,
    // not at all once a signal has asked the program to end. Returns the
    // line that tells the user why it failed, "" when it succeeded or is
    // still running: then it finishes on its own and is collected without
    // leaving a zombie, its status no longer reported.
    std::string finish(double seconds);

private:
    PrintCommand(std::string command, pid_t pid, int input_fd, int errors_fd);
    std::string failure_note(int status) const;
    std::string last_error_line() const;

    std::string command_;
    pid_t pid_;
    int input_fd_;
    // A file in memory that holds what the command writes on standard error.
    int errors_fd_;
};

}  // namespace abacora
