#pragma once
// A console without a terminal, for tests: keys come from a script, time is
// a virtual clock that waiting moves forward, and sounds are recorded.

#include <deque>
#include <optional>
#include <string_view>
#include <vector>

#include "console/platform.h"

namespace abacora {

struct Sound {
    enum Kind { beep, tone } kind = beep;
    int hertz = 0;
    double seconds = 0;
    double at = 0;  // virtual time when it started
    friend bool operator==(const Sound&, const Sound&) = default;
};

class HeadlessPlatform final : public Platform {
public:
    // Each character is one key.
    void type(std::string_view characters);
    // One key (keys::up, keys::enter, Key{'a'}, ...).
    void press(Key key);
    // Types the characters and then Enter.
    void type_line(std::string_view characters);
    // A key that is typed only once the program waits for one, after the
    // keys before it: it cannot be taken by a poll or flushed before then.
    void press_when_waiting(Key key);

    std::optional<Key> take_key() override;
    bool wait_for_key(std::optional<double> until) override;
    void sleep_until(double until) override;
    double now() override { return now_; }
    TimeOfDay time_of_day() override;
    void bell() override;
    void sound(int hertz, double seconds) override;
    void show(const Screen&) override { ++shows_; }

    // Virtual time of day at which the clock starts (seconds since midnight).
    void set_time_of_day(double seconds) { midnight_offset_ = seconds; }
    const std::vector<Sound>& sounds() const { return sounds_; }
    int beeps() const;
    std::size_t keys_left() const { return keys_.size(); }
    int shows() const { return shows_; }

private:
    struct ScriptedKey {
        Key key;
        bool when_waiting = false;
    };
    std::deque<ScriptedKey> keys_;
    std::vector<Sound> sounds_;
    double now_ = 0;
    double midnight_offset_ = 12 * 3600;
    int shows_ = 0;
};

}  // namespace abacora
