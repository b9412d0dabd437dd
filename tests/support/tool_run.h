#pragma once
// Runs one tool on the headless console, started as the main menu starts
// it, without the title screen before it: the tests of a tool begin where
// its behaviour is, and link the tool alone.

#include <optional>
#include <stdexcept>

#include "shell/error_trap.h"
#include "shell/program_state.h"
#include "tests/support/headless_run.h"

namespace abacora::testing {

// How a run of the tool ended.
struct ToolEnd {
    // The tool restarted the program, which then draws the title screen.
    bool restarted = false;
    // How the program ended, and its exit status; none after a restart.
    std::optional<Ending> how;
    int status = 0;
};

class ToolRun : public HeadlessRun {
public:
    using Tool = void (*)(Program&);
    explicit ToolRun(Tool tool) : tool_(tool) {}

    // Starts the tool and runs it, errors going to the error trap as in the
    // program, until it restarts the program, the program ends or no key is
    // left. After a restart the next run starts the tool again with the keys
    // left, as the title screen's key would.
    ToolEnd run() {
        try {
            try {
                tool_(program);
            } catch (const RunError& error) {
                trap_error(program, error);
            }
        } catch (const Restart&) {
            return {true, std::nullopt};
        } catch (const ProgramExit& exit) {
            return {false, exit.how, exit.status};
        }
        throw std::logic_error("a tool returned to the main menu");
    }

    Program program{console};

private:
    Tool tool_;
};

}  // namespace abacora::testing
