#pragma once
// A print command run for the printer: `/bin/sh -c COMMAND` with the
// printout on its standard input. What it writes on standard output (a
// spooler's "request id is ...") would land on the program's screen, so it
// goes to /dev/null; what it writes on standard error comes back through a
// pipe, and its end is kept (system/process/error_tail.h), so that the
// reason for a failure can be told to the user after the program has ended.
//
// That pipe is read whenever the program feeds the command or waits for it,
// so the command never waits long on its errors while the program waits on
// its input. Once the command is let go its errors are read and thrown away
// until it ends (system/process/error_drain.h): they can neither fill the
// memory of a program that no longer looks at them nor end the command.
//
// The command gets no descriptor of the program's but its three streams.

#include <sys/types.h>

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "system/process/error_tail.h"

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

    // The bytes to the command; how many it took, fewer than all when it has
    // stopped reading.
    std::size_t feed(std::string_view bytes);

    // Ends the command's input and waits at most `seconds` for it to end,
    // not at all once a signal has asked the program to end. Returns the
    // line that tells the user why it failed, "" when it succeeded or is
    // still running: then it is let go (system/process/let_go_commands.h),
    // its status no longer reported.
    std::string finish(double seconds);

private:
    PrintCommand(std::string command, pid_t pid, int input_fd, int errors_fd);
    // Reads what is waiting on the errors pipe, at most a pipe's worth.
    void read_errors();
    // Waits a short while for the command, reading its errors meanwhile.
    void wait_a_moment();
    void let_go();
    std::string failure_note(int status) const;

    std::string command_;
    pid_t pid_;
    int input_fd_;
    // The reading end of the command's standard error, -1 once the command
    // has closed it or has been let go.
    int errors_fd_;
    ErrorTail errors_;
};

}  // namespace abacora
