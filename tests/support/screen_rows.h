#pragma once
// Expected screen rows for comparing with the screen model's rows.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/screen.h"

namespace abacora::testing {

// Texts with the column (from 1) each starts at.
using Pieces = std::vector<std::pair<int, std::string>>;

inline const std::string blank_row(screen_columns, ' ');

// An 80-column screen row with each text starting at its column.
inline std::string row_of(const Pieces& pieces) {
    std::string row = blank_row;
    for (const auto& [column, text] : pieces) row.replace(column - 1, text.size(), text);
    return row.substr(0, screen_columns);
}

// An 80-column row holding `text` from `column` on, blanks elsewhere.
inline std::string padded(int column, std::string_view text) { return row_of({{column, std::string(text)}}); }

}  // namespace abacora::testing
