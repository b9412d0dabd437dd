#pragma once
// Tones on the Linux console's own bell, whose pitch and length the console
// takes as escapes in its output: set them, ring the bell, put them back.
// The console reads both when the bell rings, so setting them back at once
// leaves the tone sounding and the beep, and every later program on the
// console, with the console's own bell.

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "sound/tones.h"

namespace abacora {

// The bytes that sound a tone on the console: "" for a silent one. The
// console rings its bell for at most 1999 ms, so a longer tone sounds that
// long. 0 seconds silences the tone sounding: a ring at pitch 0 stops it.
std::string console_bell_tone(int hertz, double seconds);

class ConsoleBellTones final : public Tones {
public:
    // What takes bytes to the terminal: the screen's own output, so that
    // the bytes keep their place among the screen's and never block.
    using TerminalOutput = std::function<void(std::string_view)>;

    // A tone still sounding at the end goes on ringing on the console by
    // itself, so the player needs the terminal only while it plays.
    explicit ConsoleBellTones(TerminalOutput out) : out_(std::move(out)) {}

    // A silence goes out only while a tone sounds.
    void play(int hertz, double seconds) override;

private:
    void send(const std::string& bytes);

    TerminalOutput out_;
    std::chrono::steady_clock::time_point sounding_until_{};
};

}  // namespace abacora
