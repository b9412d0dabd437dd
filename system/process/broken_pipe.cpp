#include "system/process/broken_pipe.h"

#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "console/run_error.h"
#include "system/process/end_signal.h"

namespace abacora {

namespace {

// Read by the handler, so plain data only.
struct sigaction previous_action {};
volatile std::sig_atomic_t printer_writing = 0;

// The guards alive, and whether the handler is in place. It can stay in
// place with no guard alive, when the previous action could not be put back.
int live_guards = 0;
bool handler_installed = false;

void on_broken_pipe(int signal, siginfo_t* info, void* context) {
    if (printer_writing) return;
    if (previous_action.sa_flags & SA_SIGINFO) {
        previous_action.sa_sigaction(signal, info, context);
    } else if (previous_action.sa_handler == SIG_DFL) {
        std::signal(signal, SIG_DFL);
        raise(signal);
    } else if (previous_action.sa_handler != SIG_IGN) {
        previous_action.sa_handler(signal);
    }
}

// Marks a write to the printer for as long as it lives.
class PrinterWrite {
public:
    PrinterWrite() { printer_writing = 1; }
    ~PrinterWrite() { printer_writing = 0; }
    PrinterWrite(const PrinterWrite&) = delete;
    PrinterWrite& operator=(const PrinterWrite&) = delete;
};

}  // namespace

BrokenPipeGuard::BrokenPipeGuard() {
    if (!handler_installed) {
        struct sigaction action {};
        action.sa_sigaction = on_broken_pipe;
        action.sa_flags = SA_SIGINFO | SA_RESTART;
        sigemptyset(&action.sa_mask);
        if (sigaction(SIGPIPE, &action, &previous_action) != 0) throw RunError{err::device_fault};
        handler_installed = true;
    }
    ++live_guards;
}

// When the previous action cannot be put back, the handler stays: outside a
// printer's write it hands every SIGPIPE to that action, so the rest of the
// program sees no difference, and the next guard finds it in place.
BrokenPipeGuard::~BrokenPipeGuard() {
    if (--live_guards > 0) return;
    if (sigaction(SIGPIPE, &previous_action, nullptr) == 0) handler_installed = false;
}

ssize_t write_guarded(int fd, std::string_view bytes) {
    return end_signal::retry_interrupted([&] {
        const PrinterWrite marked;
        return ::write(fd, bytes.data(), bytes.size());
    });
}

std::size_t write_fully(int fd, std::string_view bytes) {
    std::size_t taken = 0;
    while (taken < bytes.size()) {
        const ssize_t written = write_guarded(fd, bytes.substr(taken));
        if (written <= 0) break;
        taken += static_cast<std::size_t>(written);
    }
    return taken;
}

}  // namespace abacora
