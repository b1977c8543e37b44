/*
 * Pins down the conversion between text and numbers in both directions: which strings StrToFloat
 * and StrToInt take, the exact ConversionError wording for malformed and for out-of-range input,
 * how long input is shortened in that wording, and what Format makes of its patterns. Most cases
 * sit in tables that a loop walks through. In the refusal loops ADD_FAILURE follows the parse
 * directly, so a text that is wrongly accepted fails the test instead of slipping past the catch
 * block.
 */
#include <gtest/gtest.h>

#include "model/errors.h"
#include "model/number_text.h"

using namespace velt;

TEST(NumberText, FloatsParseWithPeriodAndBlanks)
{
    const struct {
        const char* text;
        double value;
    } ok[] = {{"100", 100}, {" -1.5 ", -1.5}, {"+2", 2}, {"1e3", 1000}, {"2.5E-2", 0.025}, {".5", 0.5}, {"5.", 5}};
    // The comparison is exact, so 2.5E-2 has to give the very double the compiler makes of 0.025.
    for (const auto& c : ok)
        EXPECT_EQ(StrToFloat(c.text), c.value) << c.text;

    // strtod would take "nan", "inf" and "0x10", and would stop early but happily in "1e" and
    // "12abc", so leaning on it alone is not enough.
    for (const char* bad : {"abc", "", " ", "1,5", "1.2.3", "nan", "inf", "0x10", "1e", "--1", "12abc"}) {
        try {
            StrToFloat(bad);
            ADD_FAILURE() << "accepted " << bad;
        } catch (const ConversionError& e) {
            EXPECT_EQ(std::string(e.what()), std::string("'") + bad + "' is not a valid floating point value");
        }
    }
    // Numbers a double cannot hold, too large or so small that their digits
    // would be lost, are named as such; a zero is a zero.
    EXPECT_EQ(StrToFloat("0.000e-999"), 0);
    // 1e-400 lies below the smallest denormal, while 2.5e-320 still fits as a denormal but keeps
    // only a few digits; both are refused.
    for (const char* far : {"1e999", "-1e400", "1e-400", "2.5e-320", "0.0000001e-320"}) {
        try {
            StrToFloat(far);
            ADD_FAILURE() << "accepted " << far;
        } catch (const ConversionError& e) {
            EXPECT_EQ(std::string(e.what()), std::string("'") + far + "' is out of range for a floating point value");
        }
    }
}

TEST(NumberText, HugeTextsAreCutInMessages)
{
    // A megabyte of digits and a megabyte of letters: the message quotes the
    // start and says how long the text was, and a cut never splits a
    // character.
    const std::string digits(1'000'000, '7'), letters = "\xC3\xA9" + std::string(999'998, 'x');
    // The é takes two bytes, so letters is 2 + 999,998 bytes long. The message counts and cuts in
    // bytes: 2 + 38 = 40 are quoted.
    try {
        StrToFloat(letters);
        ADD_FAILURE();
    } catch (const ConversionError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "'\xC3\xA9" + std::string(38, 'x') + "… (1000000 characters)' is not a valid floating point value");
    }
    try {
        StrToInt(digits);
        ADD_FAILURE();
    } catch (const ConversionError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "'" + std::string(40, '7') + "… (1000000 characters)' is out of range for an integer value");
    }
    // A cut after 40 bytes would fall inside the é, so it is dropped whole and 39 remain.
    EXPECT_EQ(shortText(std::string(39, 'x') + "\xC3\xA9"), std::string(39, 'x') + "… (41 characters)");
}

TEST(NumberText, IntegersParseOnlyWholeDecimals)
{
    EXPECT_EQ(StrToInt(" 42 "), 42);
    EXPECT_EQ(StrToInt("-7"), -7);
    EXPECT_EQ(StrToInt("2147483647"), 2147483647);
    for (const char* bad : {"4.5", "x", "", "1e3"}) {
        try {
            StrToInt(bad);
            ADD_FAILURE() << "accepted " << bad;
        } catch (const ConversionError& e) {
            EXPECT_EQ(std::string(e.what()), std::string("'") + bad + "' is not a valid integer value");
        }
    }
    // The first is one past the largest 32-bit int. Well-formed digits get the range message, not
    // the one for malformed text.
    for (const char* far : {"2147483648", "-99999999999"}) {
        try {
            StrToInt(far);
            ADD_FAILURE() << "accepted " << far;
        } catch (const ConversionError& e) {
            EXPECT_EQ(std::string(e.what()), std::string("'") + far + "' is out of range for an integer value");
        }
    }
}

TEST(NumberText, FormatPatterns)
{
    // In %0.5E the precision counts significant digits, so 0.0012345 gives 1.2345 and not 1.23450.
    // 12.25 is an exact tie and goes to the even digit, 12.2.
    const struct {
        std::string got;
        const char* want;
    } cases[] = {
        {Format("PT,%D,%0.5F,%0.5F", {0, -200.0, -1.5}), "PT,0,-200.00000,-1.50000"},
        {Format("%0.3F", {2.0 / 3.0}), "0.667"},
        {Format("%0.0F", {1256.4}), "1256"},
        {Format("%0.2F", {-0.001}), "0.00"},  // no sign on a value that rounds to zero
        {Format("%0.5E", {0.0012345}), "1.2345E-003"},
        {Format("%0.5E", {-123456.0}), "-1.2346E+005"},
        {Format("%0.3e", {0.0}), "0.00E+000"},
        {Format("C%D", {20}), "C20"},
        {Format("%s|%-4s|%4s", {"a", "b", "c"}), "a|b   |   c"},
        {Format("%6.1F%%", {12.25}), "  12.2%"},
        {Format("%n", {1234567.891}), "1,234,567.89"},
        {Format("%g", {0.5}), "0.5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.got, c.want);
    // %D refuses a fraction instead of truncating it, and each %D needs an argument of its own.
    EXPECT_THROW(Format("%D", {1.5}), std::invalid_argument);
    EXPECT_THROW(Format("%D %D", {1}), std::invalid_argument);
}
