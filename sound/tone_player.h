#pragma once
// The way the terminal's tones sound, chosen by ABACORA_TONES and by what
// the machine has: the sound output, else the Linux console's bell, else
// none, and the tones are silent (the console still keeps their time).

#include <memory>
#include <optional>
#include <string>

#include "sound/console_bell_tones.h"
#include "sound/tones.h"

namespace abacora {

enum class ToneMode {
    // The sound output, or the Linux console's bell when there is none.
    usual,
    console_bell,
    off,
};

// The mode that the setting of ABACORA_TONES asks for: unset or "on" the
// usual one, "console" or "off"; none for any other setting.
std::optional<ToneMode> tone_mode_from(const char* setting);
// Why the setting is refused, for standard error.
std::string why_tone_setting_is_refused(const char* setting);

// Whether the terminal type `term` is the Linux virtual console's.
bool is_linux_console(const char* term);

// Ends with the program: a tone still sounding plays out, unless it has
// been silenced first.
class TonePlayer {
public:
    // `terminal`: what takes bytes to the terminal with the screen's.
    TonePlayer(ToneMode mode, ConsoleBellTones::TerminalOutput terminal, bool on_linux_console);

    // The first tone that sounds chooses the way, so that a program that
    // sounds none never opens the sound output.
    void play(int hertz, double seconds);

private:
    void choose_way();

    ToneMode mode_;
    ConsoleBellTones::TerminalOutput terminal_;
    bool on_linux_console_;
    bool chosen_ = false;
    std::unique_ptr<Tones> way_;
};

}  // namespace abacora
