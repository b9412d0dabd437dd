#pragma once
// A way of sounding the console's tones on this machine.

namespace abacora {

class Tones {
public:
    // A tone still sounding plays out: the program is at its end, and the
    // tone ends by itself as it would have. It never sounds for longer than
    // what is left of it.
    virtual ~Tones() = default;
    // Starts a tone of `hertz` (0: a silent one) that ends by itself after
    // `seconds`, and returns at once. 0 seconds silences the tone sounding.
    virtual void play(int hertz, double seconds) = 0;
};

}  // namespace abacora
