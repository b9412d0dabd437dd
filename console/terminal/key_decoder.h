#pragma once
// Turns the bytes a terminal sends into keys as a PC keyboard gives them:
// one character (code page 437), or the character 0 and the scan code of an
// extended key. Pure: bytes go in, keys come out; the caller keeps the time
// and calls time_out() once the escape delay has passed without a byte.

#include <deque>
#include <string>
#include <string_view>

namespace abacora {

class KeyDecoder {
public:
    // Takes the bytes of one read from the terminal; every key they finish
    // queues up in order. Esc and a character in the same read are one key,
    // an Alt chord.
    void add(std::string_view bytes);
    // No byte came within the escape delay: a lone Esc is the Esc key, and
    // an unfinished sequence after it counts as typed keys.
    void time_out();
    // True while the bytes so far may still become a longer key.
    bool waiting() const { return !pending_.empty(); }

    bool has_key() const { return !keys_.empty(); }
    // The oldest finished key, or "" when none.
    std::string take_key();

private:
    void add_byte(char byte);
    void finish_escape();
    void finish_character();

    std::string pending_;
    std::deque<std::string> keys_;
};

}  // namespace abacora
