#pragma once
// Tones on the machine's sound output through the ALSA library: its default
// device reaches a sound card, or PipeWire or PulseAudio through their ALSA
// plugins.

#include <chrono>
#include <memory>

#include "sound/tones.h"

namespace abacora {

// The ALSA playback device `device`, opened and configured by the tones'
// own thread, so that nothing of the sound library (its configuration
// files, its plugins, a device that never answers) holds up the program.
// Waits at most `answer_wait` for the device to open: none when it has
// answered by then that it cannot be opened at once or takes no 16-bit
// stream of one channel. Tones asked for before it opens keep their time.
// Neither opening nor playing ever prints: the library's error messages
// are silenced. A device that fails while it plays (unplugged, its server
// stopped) leaves the tones silent from then on.
std::unique_ptr<Tones> open_alsa_tones(const char* device, std::chrono::milliseconds answer_wait);

}  // namespace abacora
