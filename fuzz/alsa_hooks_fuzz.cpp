// The files that a sound configuration text includes and that its load
// hooks name, over any bytes:
// the text is the user's own file, which nothing checks before the program
// reads it.
//
// Property: no crash, no undefined behaviour and no overflow of the stack,
// whatever the bytes and however deep they nest.

#include <cstddef>
#include <cstdint>
#include <string>

#include "sound/alsa_hooks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    abacora::included_names(text);
    abacora::hook_loaded_names(text, "/data");
    return 0;
}
