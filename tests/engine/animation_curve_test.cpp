// The keyframed curve: cubic Hermite between keys, end values held outside them.
#include "engine/core/animation_curve.h"

#include <gtest/gtest.h>

namespace {

using engine::AnimationCurve;
using engine::Keyframe;

TEST(AnimationCurveTest, EaseInOutRisesAsSmoothStep) {
    const AnimationCurve curve = AnimationCurve::easeInOut();
    for (const float t : {0.0f, 0.1f, 0.25f, 0.5f, 0.75f, 0.9f, 1.0f}) {
        SCOPED_TRACE(t);
        EXPECT_NEAR(curve.evaluate(t), 3 * t * t - 2 * t * t * t, 1e-6f);
    }
}

TEST(AnimationCurveTest, HoldsTheEndValuesOutsideTheKeys) {
    const AnimationCurve curve({{0.5f, 2, 0, 0}, {1.5f, 6, 0, 0}});
    struct Case {
        float time, value;
    };
    for (const Case c :
         {Case{-3, 2}, Case{0.5f, 2}, Case{1, 4}, Case{1.5f, 6}, Case{2, 6}, Case{100, 6}}) {
        SCOPED_TRACE(c.time);
        EXPECT_FLOAT_EQ(curve.evaluate(c.time), c.value);
    }
}

// Tangents are slopes in value per time unit; with slope 1 at both ends the curve is a line.
TEST(AnimationCurveTest, TangentsShapeTheSegment) {
    const AnimationCurve line = AnimationCurve::linear();
    EXPECT_FLOAT_EQ(line.evaluate(0.3f), 0.3f);
    // A segment that spans two time units: slope 2 at both ends of a rise of 4 is a line too.
    const AnimationCurve wide({{1, 0, 2, 2}, {3, 4, 2, 2}});
    EXPECT_NEAR(wide.evaluate(1.5f), 1, 1e-5f);
    EXPECT_NEAR(wide.evaluate(2.5f), 3, 1e-5f);
    // An overshooting out-tangent lifts the first half above the flat curve.
    const AnimationCurve eager({{0, 0, 0, 3}, {1, 1, 0, 0}});
    EXPECT_GT(eager.evaluate(0.25f), AnimationCurve::easeInOut().evaluate(0.25f));
}

TEST(AnimationCurveTest, ManyKeysPassThroughEveryKeyInAnyOrder) {
    const AnimationCurve curve({{1, 5, 0, 0}, {0, 1, 0, 0}, {2, -1, 0, 0}});  // unsorted
    EXPECT_FLOAT_EQ(curve.evaluate(0), 1);
    EXPECT_FLOAT_EQ(curve.evaluate(1), 5);
    EXPECT_FLOAT_EQ(curve.evaluate(2), -1);
    EXPECT_FLOAT_EQ(curve.evaluate(0.5f), 3);  // flat tangents: the mid value
    EXPECT_FLOAT_EQ(curve.evaluate(1.5f), 2);
}

TEST(AnimationCurveTest, EmptyAndSingleKeyCurves) {
    EXPECT_FLOAT_EQ(AnimationCurve().evaluate(0.5f), 0);
    const AnimationCurve single(std::vector<Keyframe>{{0.5f, 7, 0, 0}});
    EXPECT_FLOAT_EQ(single.evaluate(0), 7);
    EXPECT_FLOAT_EQ(single.evaluate(1), 7);
}

}  // namespace
