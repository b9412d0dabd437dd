#pragma once
// What the console needs from the machine: keys, time, sound and a display.
// The terminal backend and the headless test console implement it.

#include <optional>

#include "console/keys.h"

namespace abacora {

class Screen;

struct TimeOfDay {
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
    int hundredths = 0;
};

class Platform {
public:
    virtual ~Platform() = default;

    // The next key typed, without waiting; none when none is waiting.
    virtual std::optional<Key> take_key() = 0;
    // Blocks until a key is waiting or, when `until` is given, until the
    // monotonic clock reaches it. False when no key can ever come (the
    // terminal went away, the key script ran out).
    virtual bool wait_for_key(std::optional<double> until) = 0;
    // Blocks until the monotonic clock reaches `until`; keys typed meanwhile
    // stay waiting.
    virtual void sleep_until(double until) = 0;
    // Monotonic clock in seconds.
    virtual double now() = 0;
    virtual TimeOfDay time_of_day() = 0;

    virtual void bell() = 0;
    // Starts a tone; it ends by itself after `seconds`. Zero silences.
    virtual void sound(int hertz, double seconds) = 0;

    // Brings the display up to date with the screen model.
    virtual void show(const Screen& screen) = 0;
};

}  // namespace abacora
