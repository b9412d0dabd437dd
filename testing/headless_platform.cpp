/*
 * Plays a console from a queue of scripted keys and a clock that moves only when something waits.
 * Keys leave from the front alone, in the order typed. Sounds are logged with the clock's time and
 * take none of it.
 */
#include "testing/headless_platform.h"

#include <algorithm>
#include <cmath>

namespace abacora {

namespace {
constexpr double seconds_per_day = 86400;
}

void HeadlessPlatform::type(std::string_view characters) {
    for (char c : characters) press(Key{c});
}

void HeadlessPlatform::press(Key key) { keys_.push_back(ScriptedKey{key}); }

void HeadlessPlatform::type_line(std::string_view characters) {
    type(characters);
    press(keys::enter);
}

void HeadlessPlatform::press_when_waiting(Key key) { keys_.push_back(ScriptedKey{key, true}); }

std::optional<Key> HeadlessPlatform::take_key() {
    // A held key at the front also holds back the keys behind it until wait_for_key releases it.
    if (keys_.empty() || keys_.front().when_waiting) return std::nullopt;
    const Key key = keys_.front().key;
    keys_.pop_front();
    return key;
}

bool HeadlessPlatform::wait_for_key(std::optional<double> until) {
    if (!keys_.empty()) {
        keys_.front().when_waiting = false;
        return true;
    }
    // With no key and no deadline nothing could end the wait; with a deadline the clock jumps
    // there and true comes back without a key.
    if (!until) return false;
    sleep_until(*until);
    return true;
}

void HeadlessPlatform::sleep_until(double until) { now_ = std::max(now_, until); }

TimeOfDay HeadlessPlatform::time_of_day() {
    // The time wraps at midnight: an offset of 43200 and a now_ of 1.25 give 4320125 hundredths,
    // or 12:00:01.25.
    const double t = std::fmod(midnight_offset_ + now_, seconds_per_day);
    const long hundredths = static_cast<long>(t * 100);
    return TimeOfDay{static_cast<int>(hundredths / 360000), static_cast<int>(hundredths / 6000 % 60),
                     static_cast<int>(hundredths / 100 % 60), static_cast<int>(hundredths % 100)};
}

void HeadlessPlatform::bell() { sounds_.push_back(Sound{Sound::beep, 0, 0, now_}); }

void HeadlessPlatform::sound(int hertz, double seconds) {
    // A silence that has a length is still recorded.
    if (hertz == 0 && seconds == 0) return;
    sounds_.push_back(Sound{Sound::tone, hertz, seconds, now_});
}

int HeadlessPlatform::beeps() const {
    return static_cast<int>(std::count_if(sounds_.begin(), sounds_.end(),
                                          [](const Sound& s) { return s.kind == Sound::beep; }));
}

}  // namespace abacora
