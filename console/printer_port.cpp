#include "console/printer_port.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "console/run_error.h"

// Every way the printer can fail here (a device unplugged or switched off, a
// full disk under the spool file, a print command that stops) is one the user
// can put right and then print again, so each is reported as a device fault.
// A failed destination is let go at once; the next character opens it anew,
// so a retry after the fault really tries the printer again.

namespace abacora {

namespace {

constexpr const char* environment_name = "ABACORA_PRINTER";
constexpr const char* default_file = "PRINTER.PRN";
constexpr char pipe_mark = '|';
constexpr std::string_view device_directory = "/dev/";
constexpr mode_t new_file_mode = 0666;

[[noreturn]] void device_fault() { throw RunError{err::device_fault}; }

// A command that has stopped reading must not end the program with SIGPIPE:
// while a byte is written the signal is ignored, and the write reports EPIPE.
class SigpipeIgnored {
public:
    SigpipeIgnored() {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        sigaction(SIGPIPE, &ignore, &saved_);
    }
    ~SigpipeIgnored() { sigaction(SIGPIPE, &saved_, nullptr); }
    SigpipeIgnored(const SigpipeIgnored&) = delete;
    SigpipeIgnored& operator=(const SigpipeIgnored&) = delete;

private:
    struct sigaction saved_ {};
};

// One byte straight to the descriptor, unbuffered, so nothing printed waits
// anywhere it could be lost. False when it could not be written.
bool write_byte(int fd, std::uint8_t byte) {
    const SigpipeIgnored guard;
    for (;;) {
        const ssize_t written = ::write(fd, &byte, 1);
        if (written == 1) return true;
        if (written < 0 && errno == EINTR) continue;
        return false;
    }
}

// A device or a file, appended to. A device that is not there is a fault,
// never a new file in the device directory.
class PathPrinterPort final : public PrinterPort {
public:
    explicit PathPrinterPort(std::string path) : path_(std::move(path)) {}
    ~PathPrinterPort() override {
        if (fd_ >= 0) ::close(fd_);
    }

    void open() override {
        if (fd_ >= 0) return;
        int flags = O_WRONLY | O_APPEND | O_CLOEXEC;
        if (!path_.starts_with(device_directory)) flags |= O_CREAT;
        fd_ = ::open(path_.c_str(), flags, new_file_mode);
        if (fd_ < 0) device_fault();
    }

    void write(std::uint8_t byte) override {
        open();
        if (write_byte(fd_, byte)) return;
        let_go();
        device_fault();
    }

    void close() override {
        if (fd_ < 0) return;
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0) device_fault();
    }

private:
    void let_go() {
        ::close(fd_);
        fd_ = -1;
    }

    std::string path_;
    int fd_ = -1;
};

// The stream piped into the user's own print command. The command's exit
// status is its verdict on the whole printout, so a failing status is a
// fault when the printer is closed.
class CommandPrinterPort final : public PrinterPort {
public:
    explicit CommandPrinterPort(std::string command) : command_(std::move(command)) {}
    ~CommandPrinterPort() override {
        if (pipe_) pclose(pipe_);
    }

    void open() override {
        if (pipe_) return;
        pipe_ = popen(command_.c_str(), "we");
        if (!pipe_) device_fault();
    }

    void write(std::uint8_t byte) override {
        open();
        if (write_byte(fileno(pipe_), byte)) return;
        pclose(pipe_);
        pipe_ = nullptr;
        device_fault();
    }

    void close() override {
        if (!pipe_) return;
        FILE* pipe = pipe_;
        pipe_ = nullptr;
        const int status = pclose(pipe);
        if (status == -1 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) device_fault();
    }

private:
    std::string command_;
    FILE* pipe_ = nullptr;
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
