// The scene's random source: repeatable by seed, integer ranges exclude the top, real ranges
// include both ends.
#include "engine/core/random.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <map>
#include <vector>

namespace {

using engine::Random;

// Takes the generator by reference, so each call advances it and a second call carries on from
// there.
std::vector<int> draws(Random& random, int count) {
    std::vector<int> values;
    for (int i = 0; i < count; ++i)
        values.push_back(random.range(0, 1000));
    return values;
}

TEST(RandomTest, SameSeedRepeatsTheSequence) {
    Random a(42), b(42), c(43);
    const auto first = draws(a, 50);
    EXPECT_EQ(first, draws(b, 50));
    EXPECT_NE(first, draws(c, 50));
    // The generator has already made 50 draws, so matching the first list again requires reseeding
    // to reset its whole state.
    a.reseed(42);
    EXPECT_EQ(first, draws(a, 50));
}

TEST(RandomTest, IntegerRangeCoversLowAndNeverReachesHigh) {
    struct Case {
        int low, high;
    };
    for (const Case c : {Case{0, 2}, Case{1, 8}, Case{-3, 3}, Case{0, 25}}) {
        SCOPED_TRACE(testing::Message() << c.low << ".." << c.high);
        // The fixed seed makes the counts the same on every run, so the tolerance below cannot
        // fail at random.
        Random random(7);
        std::map<int, int> seen;
        for (int i = 0; i < 20000; ++i) {
            const int value = random.range(c.low, c.high);
            ASSERT_GE(value, c.low);
            ASSERT_LT(value, c.high);
            ++seen[value];
        }
        EXPECT_EQ(seen.size(), static_cast<std::size_t>(c.high - c.low));  // every value drawn
        // Roughly uniform: every value within 20 % of its share.
        const double share = 20000.0 / (c.high - c.low);
        for (const auto& [value, count] : seen) {
            // For 0 to 25 the share is 20000 / 25 = 800, so counts from 640 to 960 pass.
            EXPECT_NEAR(count, share, share * 0.2) << value;
        }
    }
}

TEST(RandomTest, EmptyOrReversedIntegerRangeGivesLow) {
    Random random(1);
    EXPECT_EQ(random.range(5, 5), 5);
    // With high below low there is no value to choose from, and the low bound is returned as it is
    // for equal bounds.
    EXPECT_EQ(random.range(5, 2), 5);
    // The widest range does not overflow.
    for (int i = 0; i < 100; ++i)
        EXPECT_LT(random.range(INT_MIN, INT_MAX), INT_MAX);
}

TEST(RandomTest, RealRangeStaysInsideItsBounds) {
    Random random(3);
    double sum = 0;
    for (int i = 0; i < 100000; ++i) {
        // The float arguments select the real overload, whose upper bound may be drawn, hence the
        // check with LE below.
        const float value = random.range(-2.0f, 6.0f);
        ASSERT_GE(value, -2.0f);
        ASSERT_LE(value, 6.0f);
        sum += value;
    }
    // The mean of a uniform draw from -2 to 6 is 2. With 100000 draws the mean strays by roughly
    // 0.007, well inside the tolerance.
    EXPECT_NEAR(sum / 100000, 2.0, 0.05);
    EXPECT_FLOAT_EQ(random.range(1.5f, 1.5f), 1.5f);
}

// Both ends are possible outcomes: drawing long enough produces exactly 0 and exactly 1.
TEST(RandomTest, RealRangeCanDrawBothEnds) {
    Random random(11);
    bool low = false, high = false;
    // The loop ends as soon as both ends have been seen; the limit of 2^28 draws, about 268
    // million, only keeps a failing run finite.
    for (std::int64_t i = 0; i < (std::int64_t{1} << 28) && !(low && high); ++i) {
        const float value = random.range(0.0f, 1.0f);
        low = low || value == 0.0f;
        high = high || value == 1.0f;
    }
    EXPECT_TRUE(low);
    EXPECT_TRUE(high);
}

}  // namespace
