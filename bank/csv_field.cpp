/*
 * Quotes a field only when its text would otherwise break the row.
 */
#include "bank/csv_field.h"

namespace abacora {

namespace {

constexpr std::string_view needs_quotes = ",\"\r\n";

}  // namespace

std::string csv_field(std::string_view text) {
    if (text.find_first_of(needs_quotes) == std::string_view::npos) return std::string(text);
    std::string field = "\"";
    for (const char c : text) {
        // A quote goes out twice: a"b becomes "a""b".
        if (c == '"') field += '"';
        field += c;
    }
    field += '"';
    return field;
}

}  // namespace abacora
