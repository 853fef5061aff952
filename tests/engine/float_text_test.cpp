/*
 * Compares the engine's shortest float and double texts with the output of std::to_chars, first on
 * chosen values and then on random bit patterns. Both comparisons go through one helper that
 * supplies the expected text. Infinities and NaN are checked against fixed names instead.
 */
#include "engine/core/float_text.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace {

// T must stay the type under test, because the shortest text depends on it: 0.1f prints as 0.1,
// but widened to double it would need 0.10000000149011612. to_chars writes no terminator, so the
// string ends at result.ptr.
template <class T>
std::string viaToChars(T value) {
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// The browser's fallback must print exactly what the desktop's std::to_chars prints.
TEST(FloatTextTest, ShortestTextMatchesToCharsOnChosenValues) {
    const float floats[] = {0.0f,          -0.0f,       5.0f,       0.25f,   0.1f,      -3.5f,
                            1000.0f,       100000.0f,   1e20f,      1.5e-7f, 123456.7f, 1e-45f,
                            3.4028235e38f, 16777216.0f, 0.3333333f, 42.42f,  1e6f,      1234567.0f};
    for (float value : floats)
        EXPECT_EQ(engine::shortestFloatText(value), viaToChars(value)) << value;
    const double doubles[] = {0.1, 1.0 / 3.0, 1e300, 5e-324, 123456789012345678.0, 2.5, -0.0};
    for (double value : doubles)
        EXPECT_EQ(engine::shortestDoubleText(value), viaToChars(value)) << value;
}

TEST(FloatTextTest, ShortestTextMatchesToCharsOnRandomBitPatterns) {
    // The fixed seed repeats the same values on every run, so a failure can be reproduced.
    std::mt19937 random(7);
    for (int i = 0; i < 20000; ++i) {
        const std::uint32_t bits = random();
        float value;
        // Copying the bits reaches negative and subnormal floats as well as ordinary ones, without
        // breaking the aliasing rules.
        std::memcpy(&value, &bits, sizeof value);
        if (!std::isfinite(value)) continue;
        ASSERT_EQ(engine::shortestFloatText(value), viaToChars(value)) << bits;
    }
}

TEST(FloatTextTest, NonFiniteValuesHaveNames) {
    EXPECT_EQ(engine::shortestFloatText(std::numeric_limits<float>::infinity()), "inf");
    EXPECT_EQ(engine::shortestFloatText(-std::numeric_limits<float>::infinity()), "-inf");
    EXPECT_EQ(engine::shortestFloatText(std::nanf("")), "nan");
}

}  // namespace
