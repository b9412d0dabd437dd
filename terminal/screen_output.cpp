#include "terminal/screen_output.h"

#include <cerrno>

#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>

#include "system/process/end_signal.h"
#include "terminal/terminal_signals.h"

namespace abacora {

namespace {

// The library takes a descriptor of standard output that is not a terminal
// to mean "set up on standard error", so its own is never one of the three.
constexpr int first_private_fd = 3;
// How long one wait for the output lasts once the wake pipe no longer tells
// of signals (a resize woke it and is left for the wait for keys): an end
// signal that comes just before such a wait is seen this late.
constexpr int recheck_milliseconds = 100;
// The library's bytes are read from its file in memory this many at a time;
// most updates take one read.
constexpr std::size_t library_read_size = 4096;

int milliseconds_until(ScreenOutput::Clock::time_point deadline) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - ScreenOutput::Clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

bool output_is_gone(const pollfd& watched) { return (watched.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0; }

}  // namespace

std::unique_ptr<ScreenOutput> ScreenOutput::open(int out, int terminal) {
    const int library_fd = fcntl(terminal, F_DUPFD_CLOEXEC, first_private_fd);
    if (library_fd < 0) return nullptr;
    std::FILE* library = fdopen(library_fd, "w");
    if (library == nullptr) {
        close(library_fd);
        return nullptr;
    }
    // The shell may share the open file with the program's standard output
    // and input, so the flag goes again with the destructor.
    const int flags = fcntl(out, F_GETFL);
    if (flags >= 0) fcntl(out, F_SETFL, flags | O_NONBLOCK);
    return std::unique_ptr<ScreenOutput>(new ScreenOutput(out, flags, library));
}

ScreenOutput::ScreenOutput(int out, int flags, std::FILE* library) : out_(out), out_flags_(flags), library_(library) {}

ScreenOutput::~ScreenOutput() {
    std::fclose(library_);
    give_back_flags();
}

void ScreenOutput::give_back_flags() {
    if (out_flags_ >= 0) fcntl(out_, F_SETFL, out_flags_);
}

void ScreenOutput::take_flags_again() {
    if (out_flags_ >= 0) fcntl(out_, F_SETFL, out_flags_ | O_NONBLOCK);
}

bool ScreenOutput::capture_library() {
    const int memory = memfd_create("abacora-screen", MFD_CLOEXEC);
    if (memory < 0) return false;
    captured_ = fcntl(memory, F_SETFL, O_APPEND) == 0 && dup3(memory, fileno(library_), O_CLOEXEC) >= 0;
    close(memory);
    return captured_;
}

void ScreenOutput::drop_library_bytes() {
    const std::size_t kept = pending_.size();
    take_library_bytes();
    pending_.resize(kept);
}

void ScreenOutput::add(std::string_view bytes) {
    take_library_bytes();
    pending_ += bytes;
}

void ScreenOutput::send() {
    take_library_bytes();
    bool wake_tells_of_signals = true;
    while (!pending_.empty()) {
        const Written written = write_some();
        if (written == Written::never) return;
        if (written == Written::some) continue;
        end_signal::end_if_noted();
        pollfd watched[2] = {
            {out_, POLLOUT, 0},
            {wake_tells_of_signals ? terminal_signals::wake_fd() : -1, POLLIN, 0},
        };
        if (poll(watched, 2, wake_tells_of_signals ? -1 : recheck_milliseconds) < 0) continue;
        if (watched[1].revents != 0) wake_tells_of_signals = false;
        if (output_is_gone(watched[0])) pending_.clear();
    }
}

void ScreenOutput::send_until(Clock::time_point deadline) {
    take_library_bytes();
    while (!pending_.empty()) {
        const Written written = write_some();
        if (written == Written::never) return;
        if (written == Written::some) continue;
        const int left = milliseconds_until(deadline);
        if (left == 0) return;
        pollfd watched{out_, POLLOUT, 0};
        if (poll(&watched, 1, left) > 0 && output_is_gone(watched)) pending_.clear();
    }
}

// The library's bytes so far, moved from its file in memory to the pending
// bytes. The file is emptied only when something was read; as it appends,
// the library's next bytes go at its start again.
void ScreenOutput::take_library_bytes() {
    if (!captured_) return;
    off_t taken = 0;
    while (const std::size_t got = read_library_bytes(taken)) {
        taken += static_cast<off_t>(got);
        if (got < library_read_size) break;
    }
    if (taken > 0) ftruncate(fileno(library_), 0);
}

// Up to `library_read_size` of the library's bytes from `offset` on, added
// to the pending bytes; how many.
std::size_t ScreenOutput::read_library_bytes(off_t offset) {
    const std::size_t start = pending_.size();
    pending_.resize(start + library_read_size);
    const ssize_t got = pread(fileno(library_), pending_.data() + start, library_read_size, offset);
    const std::size_t count = got > 0 ? static_cast<std::size_t>(got) : 0;
    pending_.resize(start + count);
    return count;
}

// One write of the pending bytes. `never` when the output has gone (a
// terminal hung up, a read error): what is left can never be shown.
ScreenOutput::Written ScreenOutput::write_some() {
    const ssize_t count = write(out_, pending_.data(), pending_.size());
    if (count > 0) {
        pending_.erase(0, static_cast<std::size_t>(count));
        return Written::some;
    }
    if (count < 0 && (errno == EAGAIN || errno == EINTR)) return Written::none;
    pending_.clear();
    return Written::never;
}

}  // namespace abacora
