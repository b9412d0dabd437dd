/*
 * Checks how numbers turn into text and text back into numbers. Digit strings hold a value as
 * rounded decimal digits and a power of ten; the free, file and mask forms are the texts shown or
 * saved, and numeric_value with to_single is the way back. The two directions meet in the file
 * form tests, where a written amount must load as the same single. Many cases sit on a half or at
 * a limit of a type, so the expected text depends on the exact binary value and not on the literal
 * as typed. Failures are checked by error number through error_of.
 */
#include "console/number_conversions.h"
#include "console/number_forms.h"
#include "console/number_reading.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <string_view>

#include "console/run_error.h"
#include "tests/support/run_errors.h"

namespace abacora {
namespace {

using testing::error_of;

// ---- Digit strings ----

TEST(DigitString, ZeroAndNegativeZeroAreOneUnsignedDigit) {
    // The two zeros compare equal but differ in their sign bit, so negative must not be taken from
    // that bit alone.
    for (const float zero : {0.0f, -0.0f}) {
        const DigitString d = digit_string(zero);
        EXPECT_FALSE(d.negative);
        EXPECT_EQ(d.digits, "0");
        EXPECT_EQ(d.exponent, 0);
    }
    // The double overload has to follow the same rule as the single one above.
    EXPECT_EQ(digit_string(-0.0).digits, "0");
    EXPECT_FALSE(digit_string(-0.0).negative);
}

TEST(DigitString, DoubleKeepsSixteenRoundedDigitsWithoutTrailingZeros) {
    // To sixteen digits the held value is 0.7000000000000000; the zeros go and 7 with exponent -1
    // is left.
    const DigitString seven_tenths = digit_string(0.7);  // held as 0.69999999999999995559...
    EXPECT_EQ(seven_tenths.digits, "7");
    EXPECT_EQ(seven_tenths.exponent, -1);

    // The digits read as a whole number times ten to the exponent: 3333333333333333 times 10^-16.
    // The sign is kept apart from them.
    const DigitString third = digit_string(-1.0 / 3.0);
    EXPECT_TRUE(third.negative);
    EXPECT_EQ(third.digits, "3333333333333333");
    EXPECT_EQ(third.exponent, -16);

    // Zeros dropped from the end are counted in the exponent, so 1200 is 12 times 10^2.
    const DigitString hundred = digit_string(1200.0);
    EXPECT_EQ(hundred.digits, "12");
    EXPECT_EQ(hundred.exponent, 2);
}

// The exact values below have 17 digits ending in 5 with an even sixteenth
// digit, where rounding to even would go down.
TEST(DigitString, ExactHalfAtSixteenthDigitGoesAwayFromZero) {
    // Below 2^52 a double can still hold a half exactly, so this is a true tie: 1000000000000000
    // and a 5 becomes ...001.
    const DigitString half = digit_string(1000000000000000.5);
    EXPECT_EQ(half.digits, "1000000000000001");
    EXPECT_EQ(half.exponent, 0);

    // The digits held are 6000000610351562 and a 5. The tie raises the 2 to 3, and the negative
    // sign does not turn it the other way.
    const DigitString fraction = digit_string(-600.00006103515625);  // 600 + 2^-14
    EXPECT_TRUE(fraction.negative);
    EXPECT_EQ(fraction.digits, "6000000610351563");
    EXPECT_EQ(fraction.exponent, -13);
}

TEST(DigitString, SingleRoundsToSevenDigitsHalfAwayFromZero) {
    struct Case {
        float value;
        bool negative;
        // A whole number without a point; the value is these digits times ten to the exponent, as
        // 12345 with -2 for 123.45.
        const char* digits;
        int exponent;
    };
    // In the last case 16777216 has eight digits: the 6 that is cut raises 1677721 to 1677722, and
    // the place lost gives exponent 1.
    const Case cases[] = {
        {0.1f, false, "1", -1},             // held as 0.100000001490116...
        {123.45f, false, "12345", -2},      // held as 123.4499969...
        {2.675f, false, "2675", -3},        // held as 2.67499995...
        {1234567.5f, false, "1234568", 0},  // exact half
        {1234566.5f, false, "1234567", 0},  // exact half, odd neighbour below
        {-1234566.5f, true, "1234567", 0},  // the sign takes no part
        {9999999.5f, false, "1", 7},        // carry through all nines
        {16777216.0f, false, "1677722", 1},
    };
    for (const Case& c : cases) {
        const DigitString d = digit_string(c.value);
        EXPECT_EQ(d.negative, c.negative) << c.value;
        EXPECT_EQ(d.digits, c.digits) << c.value;
        EXPECT_EQ(d.exponent, c.exponent) << c.value;
    }
}

TEST(DigitString, InfinityAndNanCannotBeShown) {
    // One case goes through digit_string as a single and the other through free_format as a
    // double, so both types and both levels must raise the error.
    EXPECT_EQ(error_of([] { digit_string(std::numeric_limits<float>::infinity()); }), err::overflow);
    EXPECT_EQ(error_of([] { free_format(std::nan("")); }), err::overflow);
}

// ---- Free format ----

TEST(FreeFormat, SingleBodiesBetweenSignAndTrailingBlank) {
    struct Case {
        float value;
        const char* body;
    };
    // The plain form holds while no more than seven places are needed on either side of the point.
    // 9999999 stays plain and 10000000 does not; .0000001 stays plain, but 0.01234567 would need
    // eight places and becomes 1.234567E-02. No zero is written before the point.
    const Case cases[] = {
        {0.0f, "0"},
        {-1.0f, "1"},
        {0.5f, ".5"},
        {-0.25f, ".25"},
        {123.45f, "123.45"},
        {9999999.0f, "9999999"},
        {12345678.0f, "1.234568E+07"},
        {10000000.0f, "1E+07"},
        {0.0000001f, ".0000001"},
        {0.00000001f, "1E-08"},
        {0.01234567f, "1.234567E-02"},
        {1234567.5f, "1234568"},
        {1234566.5f, "1234567"},
        {0.1f, ".1"},
        {1e30f, "1E+30"},
        {-3.4028235e38f, "3.402823E+38"},
        {1e-40f, "9.999946E-41"},  // a subnormal
    };
    for (const Case& c : cases) {
        // Zero takes the blank, as any value that is not negative does.
        const std::string sign = c.value < 0 ? "-" : " ";
        EXPECT_EQ(free_format(c.value), sign + c.body + " ") << c.body;
        // number_text is the same text without the trailing blank.
        EXPECT_EQ(number_text(c.value), sign + c.body) << c.body;
    }
}

TEST(FreeFormat, DoubleBodiesUseSixteenDigitsAndD) {
    struct Case {
        double value;
        const char* text;
    };
    // The limit here is sixteen places, so 12345678 stays plain where a single would take an
    // exponent, and 1E16, with seventeen, becomes 1D+16. The exponent has at least two digits and
    // grows to three for 1D-300.
    const Case cases[] = {
        {1e20, " 1D+20 "},
        {0.1, " .1 "},
        {0.7, " .7 "},
        {-1.0 / 3.0, "-.3333333333333333 "},
        {9999999999999998.0, " 9999999999999998 "},
        {1e16, " 1D+16 "},
        {12345678.0, " 12345678 "},
        {1e-300, " 1D-300 "},
        {0.1 + 0.2, " .3 "},  // held as 0.30000000000000004
    };
    for (const Case& c : cases) EXPECT_EQ(free_format(c.value), c.text) << c.text;
}

// ---- File form ----

// Whether the load takes a text back as the amount: its numeric value,
// stored as a single.
bool loads_back_as(const std::string& text, float value) {
    // The range is tested first because to_single raises an error on a value too large for a
    // single. The comparison takes 0 and -0 as equal, which lets "0" stand for both.
    const double back = numeric_value(text);
    return fits_single(back) && to_single(back) == value;
}

TEST(FileForm, KeepsTheFewestDigitsFromSevenToNineThatLoadBackAsTheAmount) {
    struct Case {
        float value;
        const char* text;
    };
    // 100000024 shows why nine digits can be needed. Singles lie 8 apart there, and eight digits
    // would give 100000020, halfway between 100000016 and 100000024, which loads as the lower one.
    // 123456792 needs eight digits, since 123456790 is nearest to it, but it has nine places
    // before the point and so takes an exponent.
    const Case cases[] = {
        // Amounts that 7 digits keep are written as with 7.
        {1.5f, "1.5"},
        {-1.5f, "-1.5"},
        {0.0f, "0"},
        {-0.0f, "0"},
        {0.1f, ".1"},
        {12345680.0f, "1.234568E+07"},
        // 7 digits would load 1234568; the ninth digit, a 5, rounds the
        // eighth away from zero.
        {1234567.75f, "1234567.8"},
        {1234567.5f, "1234567.5"},
        {-1234567.25f, "-1234567.3"},
        // With 8 or 9 digits kept, as many may stand before the point.
        {12345678.0f, "12345678"},
        {100000024.0f, "100000024"},
        {123456792.0f, "1.2345679E+08"},
        // 7 digits load the amount below the largest.
        {3.4028235E+38f, "3.4028235E+38"},
        {1.00000006E+28f, "1.0000001E+28"},
        {-1.25438886E+11f, "-1.25438886E+11"},  // the longest form
    };
    for (const Case& c : cases) {
        EXPECT_EQ(file_form(c.value), c.text) << c.text;
        EXPECT_TRUE(loads_back_as(c.text, c.value)) << c.text;
    }
    // Fifteen characters: a sign, nine digits, the point and a four-character exponent. A change
    // to the form that lengthens it must raise the constant too.
    EXPECT_EQ(std::string_view("-1.25438886E+11").size(), longest_file_form);
}

// Random bit patterns reach every exponent; whole cents up to a billion are
// the amounts typed every day.
TEST(FileForm, EveryAmountLoadsBackFromItsFewestDigitsAndAsBeforeWhenSevenDo) {
    // The fixed seed repeats the same sequence in each run, so a failure can be reproduced.
    std::mt19937 random(26);
    // The bounds are in cents: 100,000,000,000 of them are one billion.
    std::uniform_int_distribution<std::int64_t> cents(-100'000'000'000, 100'000'000'000);
    for (int k = 0; k < 400'000; ++k) {
        // Even rounds use raw bits, odd rounds whole cents. The cents are divided as a double, so
        // only the last step rounds to a single.
        const float value = k % 2 == 0 ? std::bit_cast<float>(static_cast<std::uint32_t>(random()))
                                       : static_cast<float>(static_cast<double>(cents(random)) / 100);
        // Raw bits can also spell an infinity or a NaN, which have no decimal text.
        if (!std::isfinite(value)) continue;
        const std::string text = file_form(value);
        ASSERT_TRUE(loads_back_as(text, value)) << text;
        ASSERT_LE(text.size(), longest_file_form) << text;
        // Climbs from seven digits until the form equals the text. Each shorter form passed on the
        // way must fail to load back, which proves that no digit was wasted.
        int digits = 7;
        for (; digits < 9 && file_form(value, digits) != text; ++digits)
            ASSERT_FALSE(loads_back_as(file_form(value, digits), value)) << text << " with fewer digits";
        // Needed for the case where the loop ran out: at nine digits nothing has yet compared the
        // text with the nine-digit form.
        ASSERT_EQ(file_form(value, digits), text);
        // The text on the screen, which keeps 7 digits, is what a save wrote
        // before it kept more.
        if (digits == 7) {
            // number_text starts with a blank when the value is not negative, and the file form
            // has none, so that one character is skipped.
            ASSERT_EQ(text, number_text(value).substr(value < 0 ? 0 : 1));
        }
    }
}

TEST(IntegerText, SignDigitsAndTrailingBlank) {
    // Zero counts as not negative and gets the leading blank. The last two cases are the ends of
    // the 32-bit range.
    EXPECT_EQ(integer_text(0), " 0 ");
    EXPECT_EQ(integer_text(42), " 42 ");
    EXPECT_EQ(integer_text(-32768), "-32768 ");
    EXPECT_EQ(integer_text(2147483647L), " 2147483647 ");
    EXPECT_EQ(integer_text(-2147483648L), "-2147483648 ");
}

// ---- Whole numbers ----

TEST(WholeNumber, HalvesGoToTheEvenNeighbour) {
    struct Case {
        double value;
        int whole;
    };
    // 2.5 goes down to 2 and 3.5 up to 4. 0.49999999999999994 must give 0: adding a half and
    // cutting the fraction would give 1, because that sum rounds to 1.0 in a double. -32768.5 is
    // accepted since its even neighbour, -32768, is still in range.
    const Case cases[] = {
        {0.5, 0},   {1.5, 2},   {2.5, 2},          {3.5, 4},          {-2.5, -2},
        {-0.5, 0},  {2.4, 2},   {2.6, 3},          {-2.6, -3},        {32767.4, 32767},
        {-32768, -32768},       {-32768.5, -32768}, {0.49999999999999994, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(whole_number(c.value), c.whole) << c.value;
}

TEST(WholeNumber, OutsideSixteenBitsIsOverflow) {
    // The range applies to the rounded result: 32767.5 goes to the even 32768 and is refused,
    // although 32767.4 passes.
    for (const double value : {32767.5, 32768.0, -32768.6, -32769.0, 1e10, std::nan("")})
        EXPECT_EQ(error_of([&] { whole_number(value); }), err::overflow) << value;
}

// The program's own roundings give the maths library's results bit for bit
// (a zero's sign included), at halves, next to them, at the edges of the
// doubles that have a fraction, and for infinities and NaN.
TEST(Roundings, MatchTheMathsLibrary) {
    // 0x1.fffffffffffffp+51 is 4503599627370495.5, the largest double with a fraction. From 2^52
    // on the doubles are whole and must come back unchanged.
    const double values[] = {0.0, -0.0, 0.5, -0.5, 1.5, -1.5, 2.5, -2.5, 0.49999999999999994,
                             -0.49999999999999994, 0.50000000000000011, 2.4, -2.6, 1e-310, -1e-310,
                             0x1.fffffffffffffp+51, -0x1.fffffffffffffp+51, 0x1p52, 0x1p52 + 1, 0x1p53 + 2, 1e300,
                             -32768.5, 4503599627370495.5, -4503599627370495.5,
                             std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
    for (const double value : values) {
        // Compared as bits because == takes 0 and -0 as equal; -0.5 rounded to even, for example,
        // must give -0.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(round_half_away(value)), std::bit_cast<std::uint64_t>(std::round(value)))
            << value;
        // nearbyint follows the current rounding mode, so this relies on the default, nearest with
        // ties to even.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(round_half_even(value)),
                  std::bit_cast<std::uint64_t>(std::nearbyint(value)))
            << value;
    }
    // A NaN has many bit patterns, so it is tested as a NaN and not bit for bit.
    EXPECT_TRUE(std::isnan(round_half_away(std::nan(""))));
    EXPECT_TRUE(std::isnan(round_half_even(std::nan(""))));

    constexpr float infinity = std::numeric_limits<float>::infinity();
    // The edges of the step: either zero goes to the smallest subnormal of its own sign, the
    // largest single goes to infinity, and infinity stays where it is.
    const float singles[] = {0.0f, -0.0f, 1.0f, -1.0f, 1e-45f, std::numeric_limits<float>::min(), 1e28f, -1e-38f,
                             std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(), infinity, -infinity};
    for (const float value : singles)
        EXPECT_EQ(std::bit_cast<std::uint32_t>(next_away_from_zero(value)),
                  std::bit_cast<std::uint32_t>(std::nextafter(value, std::copysign(infinity, value))))
            << value;
    EXPECT_TRUE(std::isnan(next_away_from_zero(std::nanf(""))));
}

// ---- Edit masks ----

struct MaskCase {
    const char* mask;
    float value;
    // Leading blanks are counted here rather than typed, so a wrong field width is easy to read.
    int blanks;
    // What follows the blanks. A leading % marks a number wider than its field.
    const char* rest;
};

TEST(MaskText, SinglesThroughTheProgramsMasks) {
    // The first mask is 12 wide. In these cases a number up to four characters wider is written
    // out after the %: 1,000,000,000.00 has 16. With its minus sign it has 17 and takes an
    // exponent instead. Then the commas are dropped but their places are used, so the nine places
    // before the point hold a sign and eight digits, as in -10000000.00E+02.
    const MaskCase cases[] = {
        {"#,###,###.##", 0.0f, 8, "0.00"},
        {"#,###,###.##", 0.5f, 8, "0.50"},
        {"#,###,###.##", -0.5f, 7, "-0.50"},
        {"#,###,###.##", 1234.5f, 4, "1,234.50"},
        {"#,###,###.##", -1234.5f, 3, "-1,234.50"},
        {"#,###,###.##", 0.125f, 8, "0.13"},
        {"#,###,###.##", 999.996f, 4, "1,000.00"},
        {"#,###,###.##", 999999.99f, 0, "1,000,000.00"},
        {"#,###,###.##", 12345678.0f, 0, "%12,345,678.00"},
        {"#,###,###.##", 1e9f, 0, "%1,000,000,000.00"},
        {"#,###,###.##", 1e10f, 0, "% 10000000.00E+03"},
        {"#,###,###.##", -1e9f, 0, "%-10000000.00E+02"},
        {"###,###.##", 1234567.8f, 0, "%1,234,567.75"},
        {"###,###.##", -99999999.0f, 0, "%-100000.00E+03"},
        {"###,###,###.##", 9999999.99f, 1, "10,000,000.00"},
        // Rounding is on the value held: both are stored just below the half.
        {"#,###,###.##", 2.675f, 8, "2.67"},
        {"#,###,###.##", 0.005f, 8, "0.00"},
        {"#,###,###.##", 0.015f, 8, "0.01"},
        // A negative value that rounds to zero keeps its sign; -0 has none.
        {"###,###.##", -0.001f, 5, "-0.00"},
        {"###,###.##", -0.0f, 6, "0.00"},
        {"###,###.##", -0.006f, 5, "-0.01"},
        // Exactly as wide as the field, and one wider.
        {"###,###.##", 999999.0f, 0, "999,999.00"},
        {"###,###.##", -999999.0f, 0, "%-999,999.00"},
        {"####.##", -999.0f, 0, "-999.00"},
        // The mask shows the digits the single holds, not its seven.
        {"###,###,###.##", 16777217.0f, 1, "16,777,216.00"},
        {"###,###,###.##", 1.1f, 10, "1.10"},
    };
    for (const MaskCase& c : cases) {
        const std::string expected = std::string(static_cast<std::size_t>(c.blanks), ' ') + c.rest;
        EXPECT_EQ(mask_text(c.mask, c.value), expected) << c.mask << " " << c.rest;
    }
}

TEST(MaskText, FieldIsParsedFromAnyMask) {
    struct Case {
        const char* mask;
        double value;
        const char* text;
    };
    // A comma anywhere before the point turns on grouping by threes, wherever it stands: "##,#.#"
    // gives 1,234.0. In the exponent form one place before the point goes to the sign. "#.##" then
    // has none left for a digit and shows .12D+06, while "##.##" has one: 9.999999 rounds to
    // 10.00, which is rewritten as 1.00 with the exponent raised to 07.
    const Case cases[] = {
        {"#####.##", 1234.5, " 1234.50"},    // no grouping
        {"#####.##", 0.25, "    0.25"},      // room for the zero before the point
        {"#.##", 0.25, "0.25"},              // no room for it
        {"###", 12.5, " 13"},                // no point; halves away from zero
        {"###", 13.5, " 14"},
        {"###", 0.5, "  1"},                 // rounds to one in the last place
        {"###", 0.4, "  0"},
        {"##.", 7.0, " 7."},
        {"#,###", 1234.0, "1,234"},
        {"##,#.#", 1234.0, "%1,234.0"},
        {".##", 0.5, ".50"},
        {".##", 5.0, "%5.00"},
        {"#.##", 123456.0, "% .12D+06"},     // no place before the point
        {"#", 123456.0, "% 1D+05"},          // still shows a digit
        {"##.##", 999999.0, "%999999.00"},
        {"##.##", 9999999.0, "% 1.00D+07"},  // the mantissa carries
        {"#,###,###.##", 1e300, "% 10000000.00D+293"},
        {"#,###,###.##", 2.675, "        2.68"},  // the double is held just above
        {"#,###,###.##", 99999999999.996, "% 10000000.00D+04"},
    };
    for (const Case& c : cases) EXPECT_EQ(mask_text(c.mask, c.value), c.text) << c.mask << " " << c.value;
}

TEST(MaskText, EmptyOrMalformedMaskIsIllegal) {
    // In turn: no field at all, a character that is not part of a mask, a second point, and a
    // comma after the point.
    for (const char* mask : {"", "#x#", "#.#.#", "#.#,#"})
        EXPECT_EQ(error_of([&] { mask_text(mask, 1.0f); }), err::illegal_function_call) << mask;
}

TEST(DecimalText, RoundsAsTheMaskDoesWithoutItsFieldGroupingOrOverflowForms) {
    struct Case {
        float value;
        int decimals;
        const char* text;
    };
    // A value too large for any mask is still written out in full. For the largest single the
    // digits stop after the sixteenth, 3402823466385289, and zeros fill the remaining places. With
    // 0 decimals the point goes too.
    const Case cases[] = {
        {0.0f, 2, "0.00"},
        {-0.0f, 2, "0.00"},
        {0.5f, 2, "0.50"},
        {-1234.5f, 2, "-1234.50"},
        {0.125f, 2, "0.13"},
        {2.675f, 2, "2.67"},  // held just below the half
        {-0.001f, 2, "-0.00"},
        {-0.006f, 2, "-0.01"},
        {999.996f, 2, "1000.00"},
        {1234567.8f, 2, "1234567.75"},  // the digits the single holds
        {-1e10f, 2, "-10000000000.00"},
        {3.4028235e38f, 2, "340282346638528900000000000000000000000.00"},
        {12.5f, 0, "13"},
        {0.4f, 0, "0"},
        {0.25f, 1, "0.3"},
    };
    for (const Case& c : cases) EXPECT_EQ(decimal_text(c.value, c.decimals), c.text) << c.text;
}

// ---- Numeric value of a text ----

TEST(NumericValue, ReadsTheNumberAtTheStart) {
    struct Case {
        const char* text;
        double value;
        // How many characters the number takes from the start of the text, with the blanks before
        // and inside it but not those after it.
        std::size_t extent;
    };
    // In "12DOG" the D is taken as an exponent mark with no digits, so the value stays 12 but
    // three characters are used. &H and &O numbers are 16-bit two's complement: &HFFFF is -1. A
    // bare & means octal, so "&18" stops before the 8. Blanks are skipped inside decimal numbers
    // but not after &H. A value too small for a double is 0 without an error.
    const Case cases[] = {
        {" 12", 12, 3},
        {"12abc", 12, 2},
        {"1 2 3", 123, 5},
        {"- 5", -5, 3},
        {"1,000", 1, 1},
        {".5", 0.5, 2},
        {"1e3", 1000, 3},
        {"1D3", 1000, 3},
        {"1.5E-2", 0.015, 6},
        {"+7", 7, 2},
        {"1.2.3", 1.2, 3},
        {"\t\n 42 ", 42, 5},
        {"4\r\n2", 42, 4},
        {"12 E 2x", 1200, 6},
        {"12DOG", 12, 3},
        {"", 0, 0},
        {"S", 0, 0},
        {"-", 0, 1},
        {"-0", 0, 2},
        {"1e-999", 0, 6},
        {"0.1", 0.1, 3},
        {"123456789012345678901234567890", 1.2345678901234568e29, 30},
        {"&H1F", 31, 4},
        {"&h1f", 31, 4},
        {"&HFFFF", -1, 6},
        {"&H8000", -32768, 6},
        {"&O17", 15, 4},
        {"&17", 15, 3},
        {"&18", 1, 2},
        {"&H 1", 0, 2},
        {"12%", 12, 3},
        {"-32768%", -32768, 7},
        {"1.5#", 1.5, 4},
        {"1.5!", 1.5, 4},
        {"40000&", 40000, 6},
        {"12 % ", 12, 4},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(numeric_value(c.text), c.value) << c.text;
        EXPECT_EQ(numeric_extent(c.text), c.extent) << c.text;
    }
    // The comparison above cannot tell -0 from 0, so the sign is checked here.
    EXPECT_FALSE(std::signbit(numeric_value("-0")));
}

TEST(NumericValue, TypeMarksAndRangeRaiseErrors) {
    struct Case {
        const char* text;
        int error;
    };
    // % asks for a whole number of 16 bits and & for one of 32 bits; anything else is a type
    // mismatch. A number beyond the doubles, or beyond 16 bits after &H or &O, is an overflow.
    // "1E400%" shows that the overflow is reported before the mark is considered.
    const Case cases[] = {
        {"1.5%", err::type_mismatch},    {"32768%", err::type_mismatch},
        {"-32769%", err::type_mismatch}, {"2147483648&", err::type_mismatch},
        {"0.5&", err::type_mismatch},    {"1E999", err::overflow},
        {"-1D400", err::overflow},       {"&H10000", err::overflow},
        {"&O200000", err::overflow},     {"1E400%", err::overflow},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(error_of([&] { numeric_value(c.text); }), c.error) << c.text;
        // 99 is the value of none of these texts, so any write to the result on failure would
        // show.
        double value = 99;
        EXPECT_EQ(try_numeric_value(c.text, value), c.error) << c.text;
        EXPECT_EQ(value, 99) << c.text;  // left as it was
    }
    double value = 0;
    // 0 means success, and the blanks around the number do no harm.
    EXPECT_EQ(try_numeric_value(" 2.5 ", value), 0);
    EXPECT_EQ(value, 2.5);
}

}  // namespace
}  // namespace abacora

namespace abacora {
namespace {

TEST(ToSingle, RoundsToTheNearestSingleUpToWhereItWouldBeInfinite) {
    constexpr double largest_single = 0x1.fffffep+127;
    // The midpoint between the largest single and 2^128, the next step of the same size. Rounding
    // to nearest turns a double from here on into infinity, so this is the first one refused.
    constexpr double halfway_past_it = 0x1.ffffffp+127;
    EXPECT_EQ(to_single(0.1), 0.1f);
    EXPECT_EQ(to_single(-largest_single), -std::numeric_limits<float>::max());
    // The double just below the midpoint still rounds down to the largest single.
    EXPECT_EQ(to_single(std::nextafter(halfway_past_it, 0.0)), std::numeric_limits<float>::max());
    EXPECT_FALSE(fits_single(halfway_past_it));
    EXPECT_FALSE(fits_single(-1e39));
    try {
        to_single(1e39);
        FAIL() << "1E39 was stored as a single";
    } catch (const RunError& e) {
        EXPECT_EQ(e.number, err::overflow);
    }
}

}  // namespace
}  // namespace abacora
