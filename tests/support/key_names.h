#pragma once
// How a failing test names a key: "'a'" for a character key, "scan 72" for
// an extended key.

#include <ostream>

#include "console/keys.h"

namespace abacora {

inline std::ostream& operator<<(std::ostream& out, Key key) {
    if (key.is_extended()) return out << "scan " << code_of(key.scan_code());
    const auto code = static_cast<unsigned char>(key.character());
    if (code >= ' ' && code < 127) return out << '\'' << key.character() << '\'';
    return out << "character " << static_cast<int>(code);
}

}  // namespace abacora
