#include "terminal/terminal_platform.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include "console/keys.h"
#include "system/process/end_signal.h"
#include "system/process/let_go_commands.h"
#include "terminal/escape_delay.h"
#include "terminal/terminal_capabilities.h"
#include "terminal/terminal_signals.h"

namespace abacora {

namespace {

constexpr int input_fd = STDIN_FILENO;
constexpr int output_fd = STDOUT_FILENO;
constexpr std::size_t read_size = 256;

double seconds_of(const timespec& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9; }

// NO_COLOR set to anything but the empty text asks every program to draw
// without colours.
bool no_colour_asked() {
    const char* setting = std::getenv("NO_COLOR");
    return setting != nullptr && *setting != '\0';
}

// The terminal whose modes the display sets: standard output, or standard
// input when the output goes elsewhere (a pipe, a file).
int modes_fd() { return isatty(output_fd) ? output_fd : input_fd; }

// Why the program cannot run on a terminal of this type, "" when it can.
std::string why_terminal_type_is_unusable(const std::optional<TerminalCapabilities>& capabilities) {
    if (!capabilities) return "is unknown";
    // The screen is drawn by placing the cursor cell by cell; a terminal
    // that cannot do that would show the title as one run-on line.
    if (!can_draw_screen(*capabilities)) return "cannot place the cursor and clear the screen";
    return "";
}

int milliseconds_until(double deadline, double now) {
    const double milliseconds = std::ceil((deadline - now) * 1000);
    if (milliseconds <= 0) return 0;
    return milliseconds >= INT_MAX ? INT_MAX : static_cast<int>(milliseconds);
}

}  // namespace

TerminalPlatform::TerminalPlatform() : escape_delay_(escape_delay_from(std::getenv("ESCDELAY"))) {
    if (!isatty(input_fd)) {
        std::fprintf(stderr, "abacora: standard input is not a terminal\n");
        return;
    }
    // The terminal type is read here once; nothing has been sent yet.
    std::optional<TerminalCapabilities> capabilities = capabilities_of(nullptr);
    if (const std::string why = why_terminal_type_is_unusable(capabilities); !why.empty()) {
        const char* type = std::getenv("TERM");
        std::fprintf(stderr, "abacora: the terminal type \"%s\" %s\n", type ? type : "", why.c_str());
        return;
    }
    const char* tone_setting = std::getenv("ABACORA_TONES");
    const std::optional<ToneMode> tone_mode = tone_mode_from(tone_setting);
    if (!tone_mode) {
        std::fprintf(stderr, "abacora: %s\n", why_tone_setting_is_refused(tone_setting).c_str());
        return;
    }
    // Which descriptor is the terminal is asked once: each asking is a
    // system call.
    const int terminal = modes_fd();
    termios shell_modes{};
    const bool has_modes = tcgetattr(terminal, &shell_modes) == 0;
    terminal_signals::install(undo_);
    display_ = TerminalDisplay::open(std::move(*capabilities), terminal, output_fd, !no_colour_asked());
    if (!display_) {
        std::fprintf(stderr, "abacora: the terminal cannot be taken over\n");
        return;
    }
    // The emergency restore stays armed while the display gives the terminal
    // back, which may wait a moment for a terminal that takes nothing.
    undo_.push([this] {
        display_.reset();
        terminal_signals::disarm_emergency_restore();
    });
    if (has_modes)
        terminal_signals::arm_emergency_restore(terminal, shell_modes, display_->output_fd(),
                                                display_->output_flags(), display_->emergency_reset());
    // A tone still sounding at an ordinary end plays out after the display
    // has given the terminal back (see close()).
    tones_ = std::make_unique<TonePlayer>(
        *tone_mode, [this](std::string_view bytes) { display_->add_to_output(bytes); },
        is_linux_console(std::getenv("TERM")));
}

TerminalPlatform::~TerminalPlatform() { undo_.undo_all(); }

// An end by a signal silences a tone still sounding at once, while the
// screen is still drawn for a console bell's silencing to go out with it.
// At any other end the tone plays out with the terminal already given back
// and the signals' own actions in place again, so that one ends it at once.
void TerminalPlatform::close() {
    if (end_signal::noted() != 0 && tones_) {
        tones_->play(0, 0);
        tones_.reset();
    }
    undo_.undo_all();
    if (const int signal = end_signal::noted(); signal != 0) terminal_signals::die_of(signal);
}

// Right after a read that took all the terminal had, a key typed since has
// had microseconds to come, and the terminal is not asked again (a key then
// costs a poll and a read, with the screen's write): the wait for keys that
// follows sees such a key at once. Asked once more, the terminal is.
std::optional<Key> TerminalPlatform::take_key() {
    if (end_signal::noted() != 0) return std::nullopt;
    if (!decoder_.has_key() && !input_lost_) {
        if (input_drained_)
            input_drained_ = false;
        else
            take_input(now());
    }
    return decoder_.take_key();
}

bool TerminalPlatform::wait_for_key(std::optional<double> until) {
    for (;;) {
        if (end_signal::noted() != 0) return false;
        if (decoder_.has_key()) return true;
        if (input_lost_) return false;
        if (until && now() >= *until) return true;
        std::optional<double> deadline = until;
        if (const auto escape = escape_deadline()) deadline = deadline ? std::min(*deadline, *escape) : *escape;
        take_input(deadline);
    }
}

void TerminalPlatform::sleep_until(double until) {
    while (end_signal::noted() == 0 && now() < until) take_input(until);
}

// While the decoder has no room for more keys the terminal is not read: it
// holds back what is typed, as a keyboard whose buffer is full. Screen bytes
// that the terminal could not take yet go out as soon as it has room.
void TerminalPlatform::take_input(std::optional<double> deadline) {
    const bool reading = !input_lost_ && (typing_blind() || decoder_.room() > 0);
    pollfd watched[3] = {
        {reading ? input_fd : -1, POLLIN, 0},
        {terminal_signals::wake_fd(), POLLIN, 0},
        {display_ ? display_->waiting_output() : -1, POLLOUT, 0},
    };
    int timeout = deadline ? milliseconds_until(*deadline, now()) : -1;
    const auto room = display_ ? display_->room_at() : std::nullopt;
    if (room) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(*room - ScreenOutput::Clock::now()).count();
        const int until_room = static_cast<int>(std::clamp<long long>(left, 0, INT_MAX));
        timeout = timeout < 0 ? until_room : std::min(timeout, until_room);
    }
    if (poll(watched, 3, timeout) < 0) {
        if (errno != EINTR) lose_input();
        return;
    }
    if (watched[2].revents != 0 || (room && ScreenOutput::Clock::now() >= *room)) display_->send_more();
    if (watched[1].revents != 0) take_signals();
    if (watched[0].revents & POLLIN)
        read_terminal();
    else if (watched[0].revents & (POLLHUP | POLLERR | POLLNVAL))
        lose_input();
    if (const auto escape = escape_deadline(); escape && now() >= *escape) decoder_.time_out();
}

void TerminalPlatform::read_terminal() {
    const bool blind = typing_blind();
    char bytes[read_size];
    const std::size_t asked = blind ? sizeof bytes : std::min(sizeof bytes, decoder_.room());
    const ssize_t count = read(input_fd, bytes, asked);
    input_drained_ = count > 0 && static_cast<std::size_t>(count) < asked;
    if (count > 0 && blind) {
        take_blind_keys({bytes, static_cast<std::size_t>(count)});
    } else if (count > 0) {
        decoder_.add({bytes, static_cast<std::size_t>(count)});
        last_byte_at_ = now();
    } else if (count == 0 || (errno != EINTR && errno != EAGAIN)) {
        lose_input();
    }
}

// Keys typed while the notice hides the screen are typed blind.
bool TerminalPlatform::typing_blind() const { return display_ && display_->shows_size_notice(); }

// A key typed blind is dropped, as its meaning cannot be seen. Only Ctrl+C
// counts: it ends the program at once, as an interrupt from the terminal
// would, since the break notice could not be read either.
void TerminalPlatform::take_blind_keys(std::string_view bytes) {
    if (bytes.find(key_character::ctrl_c) != std::string_view::npos) end_signal::note(SIGINT);
}

// The terminal went away (end of input, hang-up, a read error): no key can
// come any more, except one the decoder still holds.
void TerminalPlatform::lose_input() {
    input_lost_ = true;
    decoder_.time_out();
}

// A print command let go may have ended too.
void TerminalPlatform::take_signals() {
    const bool resized = terminal_signals::take_resize();
    let_go_commands::collect();
    if (!display_) return;
    if (terminal_signals::take_stop())
        stop_until_continued();
    else if (resized)
        display_->resize();
}

// The terminal's size may change while the program is stopped; taking the
// terminal again reads it.
void TerminalPlatform::stop_until_continued() {
    display_->give_terminal_back();
    terminal_signals::stop_until_continued();
    display_->take_terminal_again();
}

// The rest of a sequence may be held back in the terminal while the decoder
// has no room, so the delay only runs while the terminal is read.
std::optional<double> TerminalPlatform::escape_deadline() const {
    if (!decoder_.waiting() || decoder_.room() == 0) return std::nullopt;
    return last_byte_at_ + escape_delay_;
}

double TerminalPlatform::now() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return seconds_of(t);
}

TimeOfDay TerminalPlatform::time_of_day() {
    timespec t{};
    clock_gettime(CLOCK_REALTIME, &t);
    std::tm local{};
    localtime_r(&t.tv_sec, &local);
    return TimeOfDay{local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(t.tv_nsec / 10'000'000)};
}

void TerminalPlatform::bell() {
    if (display_) display_->bell();
}

void TerminalPlatform::sound(int hertz, double seconds) {
    if (tones_) tones_->play(hertz, seconds);
}

void TerminalPlatform::show(const Screen& screen) {
    if (display_) display_->show(screen.cells(), screen.row(), screen.column());
}

}  // namespace abacora
