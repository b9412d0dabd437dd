#pragma once
// Tones on the machine's sound output through the ALSA library: its default
// device reaches a sound card, or PipeWire or PulseAudio through their ALSA
// plugins.

#include <memory>

#include "sound/tones.h"

namespace abacora {

// The ALSA playback device `device` ready for tones; none when it cannot be
// opened at once or takes no 16-bit stream of one channel. Neither opening
// nor playing ever prints: the library's error messages are silenced. A
// device that fails while it plays (unplugged, its server stopped) leaves
// the tones silent from then on.
std::unique_ptr<Tones> open_alsa_tones(const char* device);

}  // namespace abacora
