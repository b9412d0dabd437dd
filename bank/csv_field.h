#pragma once
// A field of the export's CSV.

#include <string>
#include <string_view>

namespace abacora {

// The text as a CSV field: in double quotes, each of its own doubled, when
// it holds a comma, a double quote, a carriage return or a line feed (a
// reader takes either alone for a line end); else as it is.
std::string csv_field(std::string_view text);

}  // namespace abacora
