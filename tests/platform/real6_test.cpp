/*
 * Checks a six-byte floating point format against double. encodeReal6 gives an empty optional for
 * values beyond the range, decodeReal6 turns bytes back into a double, and roundToReal6 gives the
 * double that the format would keep. Known byte patterns fix the layout, then come rounding, the
 * two ends of the range, and a round trip over random patterns.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "platform/real6.h"

namespace morvale {
namespace {

// Takes the bytes in stored order: exponent first, sign and top mantissa bits last.
Real6 bytes(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2, std::uint8_t b3, std::uint8_t b4, std::uint8_t b5) {
    return Real6{{b0, b1, b2, b3, b4, b5}};
}

// Byte 0: exponent + 129; bytes 1..5: the 39 bits after the leading 1, least
// significant byte first, with the sign in the top bit of byte 5.
TEST(Real6, EncodesAndDecodesKnownPatterns) {
    struct Case {
        const char* name;
        double value;
        Real6 encoded;
    };
    // For example 3.0 = 1.5 * 2^1: byte 0 is 1 + 129 = 0x82, and the .5 is the highest mantissa
    // bit, 0x40 in byte 5. For -1.25 * 2^-120 byte 0 is 9, and byte 5 is 0x20 for the .25 plus
    // 0x80 for the sign.
    const Case cases[] = {
        {"zero", 0.0, bytes(0, 0, 0, 0, 0, 0)},
        {"one", 1.0, bytes(0x81, 0, 0, 0, 0, 0)},
        {"minus one", -1.0, bytes(0x81, 0, 0, 0, 0, 0x80)},
        {"one half", 0.5, bytes(0x80, 0, 0, 0, 0, 0)},
        {"three", 3.0, bytes(0x82, 0, 0, 0, 0, 0x40)},
        // 1.6 * 2^-4; .6 = .1001 1001 ... gives 0x4CCCCCCCCC and a rest above one half.
        {"0.1", 0.1, bytes(0x7D, 0xCD, 0xCC, 0xCC, 0xCC, 0x4C)},
        {"1.5 * 2^100", 0x1.8p100, bytes(0xE5, 0, 0, 0, 0, 0x40)},
        {"1e30 = 1.262... * 2^99", 1e30, bytes(0xE4, 0x04, 0xCD, 0xC9, 0xF2, 0x49)},
        {"-1.25 * 2^-120", -0x1.4p-120, bytes(0x09, 0, 0, 0, 0, 0xA0)},
        {"largest", real6Largest, bytes(0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F)},
        {"minus largest", -real6Largest, bytes(0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF)},
        {"smallest", real6Smallest, bytes(0x01, 0, 0, 0, 0, 0)},
        {"one plus the last bit", 1 + 0x1p-39, bytes(0x81, 0x01, 0, 0, 0, 0)},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const auto encoded = encodeReal6(test.value);
        ASSERT_TRUE(encoded.has_value());
        EXPECT_EQ(encoded->bytes, test.encoded.bytes);
        // These two need more than 39 bits, so decoding gives a neighbour and not the value
        // itself.
        if (test.value != 0.1 && test.value != 1e30) {
            EXPECT_EQ(decodeReal6(test.encoded), test.value);
        }
    }
    EXPECT_EQ(decodeReal6(bytes(0x7D, 0xCD, 0xCC, 0xCC, 0xCC, 0x4C)), 0x1.999999999ap-4);
    EXPECT_EQ(real6Largest, 0x1.fffffffffep126);
    EXPECT_EQ(real6Smallest, std::ldexp(1.0, -128));
}

TEST(Real6, RoundsToTheNearestAndTiesToEven) {
    struct Case {
        const char* name;
        double value;
        Real6 encoded;
    };
    // Between 1 and 2 the last bit is worth 2^-39, so a tie lies 2^-40 above a representable
    // value. The carry cases show that the range is judged after rounding: a value just under the
    // smallest still becomes the smallest.
    const Case cases[] = {
        {"below half of the last bit", 1 + 0x1.fp-41, bytes(0x81, 0, 0, 0, 0, 0)},
        {"above half of the last bit", 1 + 0x1.8p-40, bytes(0x81, 0x01, 0, 0, 0, 0)},
        {"tie to even, down", 1 + 0x1p-40, bytes(0x81, 0, 0, 0, 0, 0)},
        {"tie to even, up", 1 + 0x1p-39 + 0x1p-40, bytes(0x81, 0x02, 0, 0, 0, 0)},
        {"negative rounds by magnitude", -(1 + 0x1.8p-40), bytes(0x81, 0x01, 0, 0, 0, 0x80)},
        {"carry into the exponent", 2 - 0x1p-42, bytes(0x82, 0, 0, 0, 0, 0)},
        {"carry up to the smallest", 0x1.fffffffffffp-129, bytes(0x01, 0, 0, 0, 0, 0)},
        {"rounds down to the largest", 0x1.fffffffffe8p126, bytes(0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F)},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const auto encoded = encodeReal6(test.value);
        ASSERT_TRUE(encoded.has_value());
        EXPECT_EQ(encoded->bytes, test.encoded.bytes);
    }
}

TEST(Real6, FlushesBelowTheSmallestAndRefusesBeyondTheLargest) {
    // This is a cut and not rounding to nearest: 0x1.8p-129 is three quarters of the smallest
    // value and still becomes zero. Negative values lose their sign as well.
    for (double tiny : {0x1p-129, 0x1.8p-129, -0x1p-130, 1e-40, 5e-324, -0.0}) {
        SCOPED_TRACE(tiny);
        const auto encoded = encodeReal6(tiny);
        ASSERT_TRUE(encoded.has_value());
        EXPECT_EQ(encoded->bytes, bytes(0, 0, 0, 0, 0, 0).bytes);
    }
    const double inf = std::numeric_limits<double>::infinity();
    // 0x1.ffffffffffp126 is below 2^127, but it is a tie that rounds to even, up to 2^127, and so
    // out of range.
    for (double huge : {0x1p127, 0x1.ffffffffffp126, -0x1p127, 1e39, 1e300, inf, -inf, std::nan("")}) {
        SCOPED_TRACE(huge);
        EXPECT_FALSE(encodeReal6(huge).has_value());
    }
    // A value that cannot be encoded comes back unchanged, while one that is too small becomes
    // zero.
    EXPECT_EQ(roundToReal6(1e39), 1e39);
    EXPECT_EQ(roundToReal6(1e-40), 0.0);
    EXPECT_EQ(roundToReal6(0.1), 0x1.999999999ap-4);
}

TEST(Real6, DecodesAZeroExponentAsZeroWhateverTheMantissa) {
    EXPECT_EQ(decodeReal6(bytes(0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF)), 0.0);
}

TEST(Real6, EveryPatternSurvivesARoundTrip) {
    // The fixed seed gives the same patterns in every run, so a failure can be repeated.
    std::mt19937_64 random(6);
    for (int trial = 0; trial < 20000; ++trial) {
        const std::uint64_t bits = random();
        Real6 value;
        for (std::size_t i = 0; i < 6; ++i) value.bytes[i] = static_cast<std::uint8_t>(bits >> (8 * i));
        // With a zero exponent byte every pattern decodes to zero, so the mantissa bytes could not
        // come back.
        if (value.bytes[0] == 0) continue;
        const auto again = encodeReal6(decodeReal6(value));
        ASSERT_TRUE(again.has_value());
        ASSERT_EQ(again->bytes, value.bytes) << std::hex << bits;
    }
}

}  // namespace
}  // namespace morvale
