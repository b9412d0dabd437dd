#pragma once
// Turns the bytes a terminal sends into keys as a PC keyboard gives them:
// one character (code page 437), or the scan code of an extended key. Pure:
// bytes go in, keys come out; the caller keeps the time and calls
// time_out() once the escape delay has passed without a byte.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "console/keys.h"

namespace abacora {

class KeyDecoder {
public:
    // Decoded keys wait here until they are taken, as in a keyboard's
    // buffer; at most this many.
    static constexpr std::size_t most_keys_waiting = 4096;

    // Takes the bytes of one read from the terminal; every key they finish
    // queues up in order. Esc and a character in the same read are one key,
    // an Alt chord. Keys beyond the room are dropped.
    void add(std::string_view bytes);
    // No byte came within the escape delay: a lone Esc is the Esc key, and
    // an unfinished sequence after it counts as typed keys.
    void time_out();
    // True while the bytes so far may still become a longer key.
    bool waiting() const { return !pending_.empty(); }
    // How many bytes may be added now without a key being dropped: each
    // byte, added or still pending, makes at most one key.
    std::size_t room() const;

    bool has_key() const { return count_ != 0; }
    // The oldest finished key, or none.
    std::optional<Key> take_key();

private:
    void add_byte(char byte);
    void finish_escape();
    void finish_character();
    void push(Key key);

    std::string pending_;
    // The waiting keys, a ring of fixed size: keys typed ahead cost no
    // memory of their own. Not cleared, as a slot is written before it is
    // read: clearing it touched all its pages as the program started.
    std::array<Key, most_keys_waiting> waiting_keys_;
    std::size_t first_ = 0;
    std::size_t count_ = 0;
};

}  // namespace abacora
