#include "system/process/printer_port.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

#include "system/process/blocking.h"
#include "system/process/broken_pipe.h"
#include "system/process/end_signal.h"
#include "system/process/print_command.h"
#include "console/run_error.h"

// Every way the printer can fail here (a device unplugged or switched off, a
// FIFO that nobody reads, a full disk under the spool file, a print command
// that stops or fails) is one the user can put right and then print again,
// so each is reported as a device fault. A failed destination is let go at
// once; the next character opens it anew, so a retry after the fault really
// tries the printer again.

namespace abacora {

namespace {

constexpr const char* environment_name = "ABACORA_PRINTER";
constexpr const char* default_file = "PRINTER.PRN";
constexpr char pipe_mark = '|';
constexpr std::string_view device_directory = "/dev/";
constexpr mode_t new_file_mode = 0666;
// How long closing the printer waits for a print command that has all its
// bytes; one that takes longer finishes on its own.
constexpr double command_wait_seconds = 2;

[[noreturn]] void device_fault() { throw RunError{err::device_fault}; }

// Opens without waiting for a partner: a FIFO that nobody reads is a fault
// at once (ENXIO), not a wait for ever. The writes then block as usual.
int open_without_waiting(const std::string& path, int flags) {
    return end_signal::retry_interrupted(
        [&] { return ::open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, new_file_mode); });
}

// A device, a FIFO or a file, appended to. A device that is not there is a
// fault, never a new file in the device directory.
class PathPrinterPort final : public PrinterPort {
public:
    explicit PathPrinterPort(std::string path) : path_(std::move(path)) {}
    ~PathPrinterPort() override { let_go(); }

    void open() override {
        if (fd_ >= 0) return;
        guard_.emplace();
        int flags = O_WRONLY | O_APPEND;
        if (!path_.starts_with(device_directory)) flags |= O_CREAT;
        fd_ = open_without_waiting(path_, flags);
        if (fd_ < 0 || !set_blocking(fd_, true)) {
            let_go();
            device_fault();
        }
    }

    PortWrite write(std::string_view bytes) override {
        open();
        const std::size_t taken = write_fully(fd_, bytes);
        if (taken == bytes.size()) return {taken};
        let_go();
        return {taken, err::device_fault};
    }

    bool close() override {
        if (fd_ < 0) return true;
        guard_.reset();
        // The descriptor is gone even when close reports an error; only the
        // error is the destination's verdict.
        const int result = ::close(std::exchange(fd_, -1));
        return result == 0 || errno == EINTR;
    }

private:
    void let_go() {
        guard_.reset();
        if (fd_ >= 0) ::close(std::exchange(fd_, -1));
    }

    std::string path_;
    int fd_ = -1;
    std::optional<BrokenPipeGuard> guard_;
};

// The stream piped into the user's own print command. The command's exit
// status is its verdict on the whole printout, so a failing status is a
// fault when the printer is closed; the user reads why after the end.
class CommandPrinterPort final : public PrinterPort {
public:
    explicit CommandPrinterPort(std::string command) : command_(std::move(command)) {}

    void open() override {
        if (running_) return;
        guard_.emplace();
        running_ = PrintCommand::start(command_);
        if (!running_) {
            guard_.reset();
            device_fault();
        }
    }

    PortWrite write(std::string_view bytes) override {
        open();
        const std::size_t taken = running_->feed(bytes);
        if (taken == bytes.size()) return {taken};
        guard_.reset();
        running_.reset();
        return {taken, err::device_fault};
    }

    bool close() override {
        if (!running_) return true;
        guard_.reset();
        const std::string note = running_->finish(command_wait_seconds);
        running_.reset();
        if (note.empty()) return true;
        notes_ += note + "\n";
        return false;
    }

    std::string failure_notes() const override { return notes_; }

private:
    std::string command_;
    std::unique_ptr<PrintCommand> running_;
    std::optional<BrokenPipeGuard> guard_;
    std::string notes_;
};

}  // namespace

std::unique_ptr<PrinterPort> printer_port_from_environment() {
    const char* setting = std::getenv(environment_name);
    const std::string destination = setting && *setting ? setting : default_file;
    if (destination.front() == pipe_mark)
        return std::make_unique<CommandPrinterPort>(destination.substr(1));
    return std::make_unique<PathPrinterPort>(destination);
}

}  // namespace abacora
