/*
 * Holds the latest signal in a sig_atomic_t that a handler may set; nothing here clears it, so
 * end_if_noted keeps throwing.
 */
#include "system/process/end_signal.h"

#include <csignal>

#include "console/run_error.h"

namespace abacora::end_signal {

namespace {
volatile std::sig_atomic_t noted_signal = 0;
}

void note(int signal) noexcept { noted_signal = signal; }

int noted() noexcept { return noted_signal; }

void end_if_noted() {
    if (noted_signal != 0) throw ProgramExit{Ending::signalled};
}

}  // namespace abacora::end_signal
