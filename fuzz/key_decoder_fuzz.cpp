// The terminal's key decoder over any byte stream. The input is a series of
// chunks: a control byte (its low 5 bits the chunk's length, its top bit
// whether the escape delay runs out after the chunk), then the chunk's bytes,
// as a terminal hands them over read by read.
//
// Properties:
//  - no crash and no undefined behaviour, whatever the bytes;
//  - no key is the character 0 alone, which only comes before a scan code;
//  - each key takes at least one byte: never more keys than bytes;
//  - once the escape delay has run out nothing is left waiting.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "terminal/key_decoder.h"

namespace {

using namespace abacora;

constexpr std::uint8_t length_bits = 0x1F;
constexpr std::uint8_t time_out_bit = 0x80;

void require(bool holds) {
    if (!holds) std::abort();
}

std::size_t take_keys(KeyDecoder& decoder) {
    std::size_t count = 0;
    while (const std::optional<Key> key = decoder.take_key()) {
        require(*key != Key{'\0'});
        ++count;
    }
    return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    KeyDecoder decoder;
    std::size_t bytes = 0;
    std::size_t keys = 0;
    std::size_t at = 0;
    while (at < size) {
        const std::uint8_t control = data[at++];
        const std::size_t length = std::min<std::size_t>(control & length_bits, size - at);
        decoder.add(std::string_view(reinterpret_cast<const char*>(data + at), length));
        at += length;
        bytes += length;
        if (control & time_out_bit) {
            decoder.time_out();
            require(!decoder.waiting());
        }
        keys += take_keys(decoder);
        require(keys <= bytes);
    }
    decoder.time_out();
    require(!decoder.waiting());
    keys += take_keys(decoder);
    require(keys <= bytes);
    return 0;
}
