// The export's CSV fields: quoted when a reader would split them or take
// them for a line end, their own double quotes doubled.

#include <gtest/gtest.h>

#include <string>

#include "bank/csv_field.h"

namespace abacora {
namespace {

TEST(CsvField, QuotedWhenItHoldsACommaQuoteOrEitherLineEndByte) {
    struct Case {
        std::string text;
        std::string field;
    };
    const Case cases[] = {
        {"417", "417"},
        {" two  blanks ", " two  blanks "},
        {"", ""},
        {"rent, june", "\"rent, june\""},
        {"a\"b", "\"a\"\"b\""},
        {"a\rb", "\"a\rb\""},
        {"a\nb", "\"a\nb\""},
        {"two\r\nlines", "\"two\r\nlines\""},
    };
    for (const Case& c : cases) EXPECT_EQ(csv_field(c.text), c.field) << c.text;
}

}  // namespace
}  // namespace abacora
