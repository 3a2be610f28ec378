/*
 * Pins the conversions between text and numbers: parsers that give an empty optional for text they
 * cannot accept as a whole, and formatters that right-align to a minimum width. Most tests walk a
 * table whose rows are independent and stream the input into the failure message, so a broken row
 * can be picked out. The expected strings are exact, which makes padding, rounding and the choice
 * of unit part of the contract.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/numtext.h"

namespace morvale {
namespace {

// Leading blanks, one sign and leading zeros are accepted, while a trailing blank or a second sign
// rejects the whole text. The limits are those of a signed 16-bit integer: 32767 and -32768 parse,
// and one step further gives no value instead of a wrapped one.
TEST(TextToInt16, AcceptsAndRejects) {
    const struct {
        const char* text;
        std::optional<std::int16_t> value;
    } cases[] = {
        {"42", 42},    {"   42", 42},  {"-7", -7},     {"+7", 7},   {"007", 7},  {"32767", 32767}, {"-32768", -32768},
        {"32768", {}}, {"-32769", {}}, {"100000", {}}, {"", {}},    {"   ", {}}, {"-", {}},        {"+", {}},
        {"+-1", {}},   {"1 2", {}},    {"12 ", {}},    {"1.0", {}}, {"1e2", {}}, {"x1", {}},       {"0x10", {}},
    };
    // Both sides are optionals, so an empty expected value matches only a rejected text and cannot
    // be confused with a parsed 0.
    for (const auto& c : cases) EXPECT_EQ(textToInt16(c.text), c.value) << '"' << c.text << '"';
}

TEST(TextToReal, AcceptsAndRejects) {
    const struct {
        const char* text;
        std::optional<double> value;
    } cases[] = {
        {"1.5", 1.5}, {"  -2.25", -2.25}, {"+3.", 3.0},         {"-.5", -0.5}, {"1e5", 1e5},  {"2.5E-3", 2.5e-3},
        {"7", 7.0},   {"1.7e38", 1.7e38}, {"-1.7e38", -1.7e38}, {"", {}},      {"  ", {}},    {"-", {}},
        {".", {}},    {"-.", {}},         {"1 2", {}},          {"1. 5", {}},  {"1.5 ", {}},  {"1..2", {}},
        {"1e", {}},   {"1e+", {}},        {"e5", {}},           {"1,5", {}},   {"abc", {}},   {"inf", {}},
        {"nan", {}},  {"0x1p3", {}},      {"1.8e38", {}},       {"-1e39", {}}, {"1e400", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(textToReal(c.text), c.value) << '"' << c.text << '"';
}

// The width is a minimum and the sign counts towards it: -42 in 5 columns gets two blanks, and
// 123456 in 3 columns comes back whole.
TEST(IntToText, RightAlignsAndWidens) {
    EXPECT_EQ(intToText(42), "42");
    EXPECT_EQ(intToText(42, 5), "   42");
    EXPECT_EQ(intToText(-42, 5), "  -42");
    EXPECT_EQ(intToText(123456, 3), "123456");
    EXPECT_EQ(intToText(0, 1), "0");
}

// The unit letter takes one of the 7 columns, and the division by 1024 rounds down. 10,000,000 has
// eight digits, so it becomes 10,000,000 / 1024 = 9765.6, shown as 9765K. 1,048,575,999 would
// still need seven digits in K, plus the letter, so it moves on to 999M.
TEST(ByteCountText, BytesWhileTheyFitThenWholeUnits) {
    const std::vector<std::pair<long long, std::string>> cases{{0, "      0"},
                                                               {9'999'999, "9999999"},
                                                               {10'000'000, "  9765K"},
                                                               {1'048'575'999, "   999M"},
                                                               {21'992'521'728, " 20973M"},
                                                               {10'485'759'999'999, "  9765G"},
                                                               {std::numeric_limits<long long>::max(), "  8191P"}};
    for (const auto& [bytes, text] : cases) EXPECT_EQ(byteCountText(bytes, 7), text) << bytes;
}

TEST(RealToText, FixedPointRoundedAndAligned) {
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double value;
        int width, decimals;
        const char* text;
    } cases[] = {
        {3.14159, 8, 2, "    3.14"},
        {-3.14159, 8, 3, "  -3.142"},
        {123456.789, 4, 1, "123456.8"},  // widened
        {2.0, 0, 0, "2"},
        {0.999, 0, 2, "1.00"},
        {-0.0, 5, 2, " 0.00"},
        {2.5, 0, 0, "3"},  // ties away from zero
        {-2.5, 0, 0, "-3"},
        {0.125, 0, 2, "0.13"},
        {9.995, 0, 2, "9.99"},  // just below the tie in binary
        {99.5, 0, 0, "100"},
        {-9.75, 0, 1, "-9.8"},
        {1.0 / 3, 0, 15, "0.33333333333"},  // at most 11 decimals
        {1.0, 0, 12, "1.00000000000"},
        {-1.0, 3, 0, " -1"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(realToText(c.value, c.width, c.decimals), c.text) << c.value << ':' << c.width << ':' << c.decimals;
    }
    // Infinity and NaN have no use for the decimals, but the width still applies: "-Inf" in 6
    // columns gets two blanks.
    EXPECT_EQ(realToText(inf, 0, 2), "Inf");
    EXPECT_EQ(realToText(-inf, 6, 2), "  -Inf");
    EXPECT_EQ(realToText(std::nan(""), 0, 2), "NaN");
}

// The digits themselves are not pinned. The text is read back and compared with a tolerance scaled
// by the value, because one absolute tolerance could not serve both -0.000123 and 1.5e30.
TEST(RealToText, NegativeDecimalsGiveExponentNotation) {
    for (double value : {1234.5678, -0.000123, 1.5e30}) {
        const std::string text = realToText(value, 0, -1);
        EXPECT_NE(text.find('E'), std::string::npos) << text;
        EXPECT_NEAR(std::stod(text), value, std::fabs(value) * 1e-10) << text;
    }
    const std::string wide = realToText(1.0, 30, -1);
    EXPECT_EQ(wide.size(), 30u);
    EXPECT_EQ(wide.front(), ' ');
}

TEST(UpperCase, OnlyAsciiLetters) {
    EXPECT_EQ(upperCase('a'), 'A');
    EXPECT_EQ(upperCase('z'), 'Z');
    EXPECT_EQ(upperCase('Q'), 'Q');
    EXPECT_EQ(upperCase('1'), '1');
    EXPECT_EQ(upperCase('\x84'), '\x84');
}

}  // namespace
}  // namespace morvale
