#include "sound/tone_player.h"

#include <chrono>
#include <string_view>

#include "sound/alsa_tones.h"
#include "sound/console_bell_tones.h"

namespace abacora {

namespace {

constexpr const char* sound_output = "default";
// How long the first tone waits for the sound output to answer on the Linux
// console, where the console's bell takes its place when it cannot be
// opened. A local device or sound server answers within milliseconds; one
// that answers later gets the tones all the same once it opens.
constexpr auto answer_wait_on_console = std::chrono::milliseconds(100);

}  // namespace

std::optional<ToneMode> tone_mode_from(const char* setting) {
    if (setting == nullptr) return ToneMode::usual;
    const std::string_view asked(setting);
    if (asked == "on") return ToneMode::usual;
    if (asked == "console") return ToneMode::console_bell;
    if (asked == "off") return ToneMode::off;
    return std::nullopt;
}

std::string why_tone_setting_is_refused(const char* setting) {
    return "ABACORA_TONES is \"" + std::string(setting) + "\"; it takes on, off or console";
}

// "linux" and its variants ("linux-16color", "linux-m", ...).
bool is_linux_console(const char* term) {
    if (term == nullptr) return false;
    const std::string_view type(term);
    return type == "linux" || type.starts_with("linux-");
}

TonePlayer::TonePlayer(ToneMode mode, ConsoleBellTones::TerminalOutput terminal, bool on_linux_console)
    : mode_(mode), terminal_(std::move(terminal)), on_linux_console_(on_linux_console) {}

void TonePlayer::play(int hertz, double seconds) {
    if (!chosen_) {
        if (seconds == 0) return;
        choose_way();
    }
    if (way_) way_->play(hertz, seconds);
}

// Elsewhere than on the Linux console no other way can take the sound
// output's place, so the program goes on at once while the output opens.
void TonePlayer::choose_way() {
    chosen_ = true;
    if (mode_ == ToneMode::off) return;
    if (mode_ == ToneMode::usual)
        way_ = open_alsa_tones(sound_output, on_linux_console_ ? answer_wait_on_console : std::chrono::milliseconds(0));
    if (!way_ && (mode_ == ToneMode::console_bell || on_linux_console_))
        way_ = std::make_unique<ConsoleBellTones>(terminal_);
}

}  // namespace abacora
