#include "terminal/screen_output.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace abacora {

namespace {

int milliseconds_until(ScreenOutput::Clock::time_point deadline) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - ScreenOutput::Clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

bool output_is_gone(const pollfd& watched) { return (watched.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0; }

// The terminal's device opened again, by its name, for writing alone and
// never as the controlling terminal: -1 when that cannot be done.
int own_open_of_terminal(int terminal) {
    const char* name = ttyname(terminal);
    if (name == nullptr) return -1;
    return ::open(name, O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
}

// The bits of a byte on a serial line: a start bit, 8 data bits, a stop bit.
constexpr double bits_a_byte = 10;
// The speeds below a pseudo-terminal's nominal 38400 baud, which only a
// real line is set to.
constexpr std::array<std::pair<speed_t, int>, 14> slow_speeds{{
    {B50, 50}, {B75, 75}, {B110, 110}, {B134, 134}, {B150, 150}, {B200, 200}, {B300, 300},
    {B600, 600}, {B1200, 1200}, {B1800, 1800}, {B2400, 2400}, {B4800, 4800}, {B9600, 9600}, {B19200, 19200},
}};

// The bytes a second of a slow terminal line, 0 for any other output.
double line_bytes_per_second(int terminal) {
    termios modes{};
    if (tcgetattr(terminal, &modes) != 0) return 0;
    const speed_t speed = cfgetospeed(&modes);
    for (const auto& [setting, baud] : slow_speeds)
        if (setting == speed) return baud / bits_a_byte;
    return 0;
}

}  // namespace

std::unique_ptr<ScreenOutput> ScreenOutput::open(int out) {
    if (isatty(out)) {
        const int own = own_open_of_terminal(out);
        if (own >= 0)
            return std::unique_ptr<ScreenOutput>(new ScreenOutput(own, false, -1, line_bytes_per_second(out)));
    }
    // A pipe or a file, or a terminal whose device cannot be opened again:
    // the shared descriptor itself, its flag given back with the destructor.
    const int flags = fcntl(out, F_GETFL);
    if (flags < 0) return nullptr;
    fcntl(out, F_SETFL, flags | O_NONBLOCK);
    return std::unique_ptr<ScreenOutput>(
        new ScreenOutput(out, true, flags, isatty(out) ? line_bytes_per_second(out) : 0));
}

ScreenOutput::ScreenOutput(int fd, bool shared, int shared_flags, double line_bytes_per_second)
    : fd_(fd), shared_(shared), shared_flags_(shared_flags), line_bytes_per_second_(line_bytes_per_second) {}

bool ScreenOutput::line_busy() const { return line_bytes_per_second_ > 0 && Clock::now() < line_free_at_; }

ScreenOutput::~ScreenOutput() {
    if (shared_)
        give_back_flags();
    else
        close(fd_);
}

void ScreenOutput::give_back_flags() {
    if (shared_) fcntl(fd_, F_SETFL, shared_flags_);
}

void ScreenOutput::take_flags_again() {
    if (shared_) fcntl(fd_, F_SETFL, shared_flags_ | O_NONBLOCK);
}

void ScreenOutput::add(std::string_view bytes) { pending_ += bytes; }

void ScreenOutput::send() {
    while (write_once() == Written::some) {
    }
}

void ScreenOutput::send_until(Clock::time_point deadline) {
    for (;;) {
        const Written written = write_once();
        if (written == Written::all || written == Written::never) return;
        if (written == Written::some) continue;
        const int left = milliseconds_until(deadline);
        if (left == 0) return;
        pollfd watched{fd_, POLLOUT, 0};
        if (poll(&watched, 1, left) > 0 && output_is_gone(watched)) pending_.clear();
    }
}

// `some` when the output took part of the bytes and may take more at once;
// `never` when it has gone (a terminal hung up, a write error): what is left
// can never be shown.
ScreenOutput::Written ScreenOutput::write_once() {
    full_ = false;
    if (pending_.empty()) return Written::all;
    const ssize_t count = write(fd_, pending_.data(), pending_.size());
    if (count > 0) {
        pending_.erase(0, static_cast<std::size_t>(count));
        if (line_bytes_per_second_ > 0) {
            const std::chrono::duration<double> sending(static_cast<double>(count) / line_bytes_per_second_);
            line_free_at_ = std::max(Clock::now(), line_free_at_) +
                            std::chrono::duration_cast<Clock::duration>(sending);
        }
    }
    full_ = !pending_.empty();
    if (count > 0) return pending_.empty() ? Written::all : Written::some;
    if (count < 0 && (errno == EAGAIN || errno == EINTR)) return Written::none;
    pending_.clear();
    full_ = false;
    return Written::never;
}

}  // namespace abacora
