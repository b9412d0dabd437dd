// The numeric value of a text, over any bytes.
//
// Properties:
//  - numeric_value, try_numeric_value and numeric_extent never crash and
//    never reach undefined behaviour;
//  - try_numeric_value reports 0, 6 (overflow) or 13 (type mismatch), and
//    nothing else;
//  - numeric_value raises exactly the error that try_numeric_value reports,
//    and on success returns the same value, which is finite;
//  - numeric_extent is at most the length of the text, and the text cut at
//    its extent reads as the whole text does: the line reader takes the
//    number from that cut and checks that only blanks follow it.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "console/number_reading.h"
#include "console/run_error.h"

namespace {

using abacora::RunError;

struct Reading {
    int error = 0;
    double value = 0;
};

Reading read(std::string_view text) {
    Reading r;
    r.error = abacora::try_numeric_value(text, r.value);
    return r;
}

bool same(const Reading& a, const Reading& b) {
    return a.error == b.error && (a.error != 0 || a.value == b.value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    const Reading tried = read(text);
    if (tried.error != 0 && tried.error != abacora::err::overflow &&
        tried.error != abacora::err::type_mismatch)
        std::abort();
    if (tried.error == 0 && !std::isfinite(tried.value)) std::abort();

    try {
        const double value = abacora::numeric_value(text);
        if (tried.error != 0 || value != tried.value) std::abort();
    } catch (const RunError& e) {
        if (e.number != tried.error) std::abort();
    }

    const std::size_t extent = abacora::numeric_extent(text);
    if (extent > size) std::abort();
    if (!same(read(text.substr(0, extent)), tried)) std::abort();
    return 0;
}
