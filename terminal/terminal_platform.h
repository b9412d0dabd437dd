#pragma once
// The console's machine on a text terminal: keys read from standard input
// and decoded to PC keys, the screen drawn by the renderer from the
// terminal type's own strings on standard output, the real clocks, and the
// terminal bell.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "console/platform.h"
#include "terminal/key_decoder.h"
#include "terminal/terminal_display.h"
#include "sound/tone_player.h"
#include "terminal/undo_stack.h"

namespace abacora {

class TerminalPlatform final : public Platform {
public:
    // Takes over the terminal on standard input and output.
    TerminalPlatform();
    ~TerminalPlatform() override;
    TerminalPlatform(const TerminalPlatform&) = delete;
    TerminalPlatform& operator=(const TerminalPlatform&) = delete;

    // False when the program cannot run on this terminal (standard input is
    // not one, or its type cannot be driven, or ABACORA_TONES asks for no
    // known way); the reason has gone to standard error and the terminal is
    // untouched.
    bool is_open() const { return display_ != nullptr; }
    // Gives the terminal back. When a signal asked the program to end, the
    // process then ends by that signal, as whoever sent it expects.
    // Otherwise a tone still sounding plays out as the platform is
    // destroyed.
    void close();

    std::optional<Key> take_key() override;
    bool wait_for_key(std::optional<double> until) override;
    void sleep_until(double until) override;
    double now() override;
    TimeOfDay time_of_day() override;
    void bell() override;
    void sound(int hertz, double seconds) override;
    void show(const Screen& screen) override;

private:
    // Waits until the terminal sends something, a signal comes or the
    // monotonic clock reaches `deadline` (none: no limit), and takes it in.
    void take_input(std::optional<double> deadline);
    void read_terminal();
    bool typing_blind() const;
    void take_blind_keys(std::string_view bytes);
    void lose_input();
    void take_signals();
    void stop_until_continued();
    std::optional<double> escape_deadline() const;

    UndoStack undo_;
    KeyDecoder decoder_;
    std::unique_ptr<TerminalDisplay> display_;
    std::unique_ptr<TonePlayer> tones_;
    // Seconds an Esc waits for the rest of a key's sequence.
    double escape_delay_;
    double last_byte_at_ = 0;
    bool input_lost_ = false;
    // The last read took less than it asked for: all that was waiting.
    bool input_drained_ = false;
};

}  // namespace abacora
