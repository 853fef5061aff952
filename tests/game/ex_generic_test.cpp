// The toolkit's generic utilities: rate limiter, guarded reads, untyped conversions, padding,
// rotation, colour codes, enumeration indexing, delayed actions and the integer point.
#include "game/CommonCode/ex_generic.h"

#include <gtest/gtest.h>

#include <any>
#include <cmath>
#include <limits>
#include <span>
#include <string>
#include <unordered_set>
#include <vector>

#include "bare_scene_fixture.h"
#include "engine/core/element.h"
#include "engine/core/scene.h"
#include "game/CommonCode/tween.h"

namespace {

// Declared out of order, with a negative value: the index follows the values.
enum class Shade { Pale = 5, Dark = -2, Mid = 1 };
enum class Nothing {};

}  // namespace

template <>
struct CommonCode::EnumInfo<Shade> {
    static constexpr std::array<std::pair<std::string_view, Shade>, 3> entries{
        {{"Pale", Shade::Pale}, {"Dark", Shade::Dark}, {"Mid", Shade::Mid}}};
};

template <>
struct CommonCode::EnumInfo<Nothing> {
    static constexpr std::array<std::pair<std::string_view, Nothing>, 0> entries{};
};

namespace {

using CommonCode::Ex_Generic;
using CommonCode::Vector2I;

// The refused call does not move the stored time.
TEST(ExGenericTest, IsLockedLetsOneCallThroughPerInterval) {
    const std::string name = "lock-interval";
    Ex_Generic::_lockList.erase(name);
    Ex_Generic::_lockList.erase("lock-other");
    EXPECT_FALSE(Ex_Generic::isLockedAt(name, 1, 10.0f));
    EXPECT_TRUE(Ex_Generic::isLockedAt(name, 1, 10.5f));
    EXPECT_FALSE(Ex_Generic::isLockedAt(name, 1, 11.2f));
    EXPECT_TRUE(Ex_Generic::isLockedAt(name, 1, 12.1f));
    // Another name has its own time.
    EXPECT_FALSE(Ex_Generic::isLockedAt("lock-other", 1, 12.1f));
}

TEST(ExGenericTest, GuardedReadsGiveTheDefaultOutsideTheArray) {
    const std::vector<int> values{7, 8, 9, 10, 11, 12};
    const std::span<const int> grid(values);  // 3 wide, 2 high
    struct Case {
        std::span<const int> list;
        int x, y, width;
        int expected;
    };
    const Case cases[] = {
        {{}, 0, 0, 3, 0},     // empty array
        {grid, -1, 0, 3, 0},  // index -1
        {grid, 0, 2, 3, 0},   // index 6, the length
        {grid, 2, -1, 3, 0},  // index -1 from a negative row
        {grid, 0, 0, 3, 7},  {grid, 2, 1, 3, 12}, {grid, 1, 1, 3, 11},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(::testing::Message() << test.x << "," << test.y);
        EXPECT_EQ(Ex_Generic::getVal_XY(test.list, test.x, test.y, test.width), test.expected);
    }
    EXPECT_EQ(Ex_Generic::getVal(grid, 6), 0);
    EXPECT_EQ(Ex_Generic::getVal(grid, 5), 12);

    std::vector<int> target(6, 0);
    Ex_Generic::setVal_XY(std::span<int>(target), 1, 1, 3, 42);
    EXPECT_EQ(target[4], 42);

    const std::map<std::string, int, std::less<>> dict{{"a", 1}};
    EXPECT_EQ(Ex_Generic::getVal(dict, "a", 9), 1);
    EXPECT_EQ(Ex_Generic::getVal(dict, "b", 9), 9);
}

TEST(ExGenericTest, UntypedReadsConvertPrimitivesAndFallBackToTheDefault) {
    const std::vector<std::any> list{3,
                                     std::string("x"),
                                     2.75,
                                     true,
                                     std::any{},
                                     1e20f,
                                     std::numeric_limits<double>::quiet_NaN(),
                                     300};
    // An integer read as a float is converted; a string is not a primitive value.
    const float three = Ex_Generic::getVal(list, 0, 0.0f);
    EXPECT_FLOAT_EQ(three, 3.0f);
    EXPECT_EQ(Ex_Generic::getVal(list, 1, 5), 5);
    EXPECT_EQ(Ex_Generic::getVal(list, 1, std::string("d")), "x");  // already the wanted type
    EXPECT_EQ(Ex_Generic::getVal(list, 2, 0), 2);
    EXPECT_EQ(Ex_Generic::getVal(list, 2, std::string()), "2.75");
    EXPECT_EQ(Ex_Generic::getVal(list, 3, 0), 1);
    EXPECT_EQ(Ex_Generic::getVal(list, 3, std::string()), "True");
    EXPECT_EQ(Ex_Generic::getVal(list, 4, 6), 6);  // empty
    // Values the wanted type cannot hold are failed conversions.
    EXPECT_EQ(Ex_Generic::getVal(list, 5, -1), -1);
    EXPECT_EQ(Ex_Generic::getVal(list, 6, -1), -1);
    EXPECT_EQ(Ex_Generic::getVal(list, 7, static_cast<std::uint8_t>(4)), 4);
    EXPECT_EQ(Ex_Generic::getVal(list, 0, static_cast<std::uint8_t>(4)), 3);
    // Outside the array.
    EXPECT_EQ(Ex_Generic::getVal(list, -1, 8), 8);
    EXPECT_EQ(Ex_Generic::getVal(list, 8, 8), 8);
}

TEST(ExGenericTest, PaddingCountsWideCharactersTwice) {
    const std::string twoWide =
        "\xE4\xB8\xAD\xE6\x96\x87"
        "ab";  // two CJK characters and "ab"
    const std::string left = Ex_Generic::PadLeftEx(twoWide, 10, '.');
    EXPECT_EQ(left, "...." + twoWide);  // 8 characters: 4 dots, 2 wide, 2 narrow
    EXPECT_EQ(Ex_Generic::PadRightEx(twoWide, 10, '.'), twoWide + "....");
    EXPECT_EQ(Ex_Generic::PadLeftEx("abc", 5, '0'), "00abc");
    EXPECT_EQ(Ex_Generic::PadLeftEx("abcdef", 3, '0'), "abcdef");
}

TEST(ExGenericTest, RotationTurnsCounterClockwiseInDegrees) {
    const engine::Vec2 turned = Ex_Generic::rotate({1, 0}, 90);
    EXPECT_NEAR(turned.x, 0, 1e-6);
    EXPECT_NEAR(turned.y, 1, 1e-6);
    const engine::Vec2 back = Ex_Generic::rotate({0, 2}, -90);
    EXPECT_NEAR(back.x, 2, 1e-6);
    EXPECT_NEAR(back.y, 0, 1e-6);
    const engine::Vec3 spun = Ex_Generic::rotateZ({3, 4, 7}, 180);
    EXPECT_NEAR(spun.x, -3, 1e-5);
    EXPECT_NEAR(spun.y, -4, 1e-5);
    EXPECT_FLOAT_EQ(spun.z, 7);
}

TEST(ExGenericTest, ColourCodesAreLowercaseHexWithoutAlpha) {
    EXPECT_EQ(Ex_Generic::codeStr(engine::Color{1, 0, 0, 1}), "[ff0000]");
    // Truncated toward zero: 0.5 * 255 = 127.5 gives 7f.
    EXPECT_EQ(Ex_Generic::codeStr(engine::Color{0.5f, 0.2f, 1, 0}), "[7f33ff]");
    EXPECT_EQ(Ex_Generic::codeStr(CommonCode::Color32{10, 171, 255, 0}), "[0aabff]");
    // The game's white is 255 on the 0..1 scale: the channels saturate, they do not wrap.
    EXPECT_EQ(Ex_Generic::codeStr(engine::Color{255, 255, 255, 1}), "[ffffff]");
    EXPECT_EQ(Ex_Generic::codeStr(engine::Color{1.5f, -0.5f, 0.999f, 1}), "[ff00fe]");
}

TEST(ExGenericTest, EnumHelpersFollowTheValuesInAscendingOrder) {
    EXPECT_EQ(Ex_Generic::enumIndex(Shade::Dark), 0);
    EXPECT_EQ(Ex_Generic::enumIndex(Shade::Mid), 1);
    EXPECT_EQ(Ex_Generic::enumIndex(Shade::Pale), 2);
    EXPECT_EQ(Ex_Generic::enumIndex(static_cast<Shade>(3)), -1);
    EXPECT_EQ(Ex_Generic::enumIndex(Nothing{}), -1);
    EXPECT_EQ(Ex_Generic::enumCount(Shade::Mid), 3);
    EXPECT_EQ(Ex_Generic::toEnum<Shade>("Pale"), Shade::Pale);
    EXPECT_EQ(Ex_Generic::toEnum<Shade>("pale"), static_cast<Shade>(0));
}

TEST(ExGenericTest, Vector2IComparesAndHashesBothCoordinates) {
    EXPECT_EQ(Vector2I(2, 3), Vector2I(2, 3));
    EXPECT_NE(Vector2I(2, 3), Vector2I(3, 2));
    EXPECT_NE(Vector2I(2, 3), Vector2I(2, 4));
    EXPECT_TRUE(Vector2I(2, 3).equals(std::any(Vector2I(2, 3))));
    EXPECT_FALSE(Vector2I(2, 3).equals(std::any(23)));
    EXPECT_FALSE(Vector2I(2, 3).equals(std::any()));
    EXPECT_EQ(std::hash<Vector2I>{}(Vector2I(2, 3)), std::hash<Vector2I>{}(Vector2I(2, 3)));
    // Points with swapped or sign-flipped coordinates land apart.
    const std::unordered_set<Vector2I> points{{2, 3}, {3, 2}, {-2, 3}, {2, -3}, {0, 0}, {2, 3}};
    EXPECT_EQ(points.size(), 5u);
    EXPECT_NE(std::hash<Vector2I>{}(Vector2I(2, 3)), std::hash<Vector2I>{}(Vector2I(3, 2)));
}

class ExGenericSceneTest : public toolkit_test::BareSceneTest {};

// The action runs in the next frame, never during the call, and is dropped with its owner's
// element hidden in the same frame.
TEST_F(ExGenericSceneTest, DelayFuncRunsNextFrameAndDiesWithItsHiddenOwner) {
    struct Holder : engine::Component {};
    engine::Element& kept = scene_.createElement("Kept");
    engine::Element& hidden = scene_.createElement("Hidden");
    auto& keptOwner = kept.addComponent<Holder>();
    auto& hiddenOwner = hidden.addComponent<Holder>();
    frames(1);
    int keptRuns = 0;
    int hiddenRuns = 0;
    Ex_Generic::delayFunc(keptOwner, 0, [&keptRuns] { ++keptRuns; });
    Ex_Generic::delayFunc(hiddenOwner, 0, [&hiddenRuns] { ++hiddenRuns; });
    hidden.setActive(false);
    EXPECT_EQ(keptRuns, 0);
    frames(1);
    EXPECT_EQ(keptRuns, 1);
    hidden.setActive(true);
    frames(5);
    EXPECT_EQ(keptRuns, 1);
    EXPECT_EQ(hiddenRuns, 0);
}

TEST_F(ExGenericSceneTest, DelayFuncWaitsForScaledTime) {
    struct Holder : engine::Component {};
    auto& owner = scene_.createElement("Owner").addComponent<Holder>();
    int runs = 0;
    Ex_Generic::delayFunc(owner, 0.32f, [&runs] { ++runs; });
    frames(2);  // 0.2 s counted
    scene_.clock().setTimeScale(0.5f);
    frames(2);  // 0.1 s more at half speed
    EXPECT_EQ(runs, 0);
    frames(1);
    EXPECT_EQ(runs, 1);
}

// The binding points the utilities at its scene: the rate limiter runs on that scene's real
// time, and nothing is left pointing at a scene that is gone.
TEST_F(ExGenericSceneTest, BindingUsesTheScenesRealTimeWhileItLives) {
    {
        engine::Scene scene{engine::SceneServices{log_, *store_, device_, audio_, 9}};
        scene.root().addComponent<CommonCode::Ex_GenericBinding>();
        Ex_Generic::_lockList.erase("bound-lock");
        EXPECT_EQ(Ex_Generic::boundScene(), &scene);
        scene.clock().setTimeScale(0);  // real time still passes
        for (int i = 0; i < 100; ++i)
            scene.tick(0.1f);
        EXPECT_FALSE(Ex_Generic::isLocked("bound-lock", 1));
        EXPECT_TRUE(Ex_Generic::isLocked("bound-lock", 1));
        scene.tick(1.05f);
        EXPECT_FALSE(Ex_Generic::isLocked("bound-lock", 1));
    }
    EXPECT_EQ(Ex_Generic::boundScene(), nullptr);
}

// Replays every tween on the element and its shown descendants, not the hidden ones.
TEST_F(ExGenericSceneTest, TweenReplayReachesShownTweensBelowTheElement) {
    engine::Element& root = scene_.createElement("Root");
    engine::Element& shown = scene_.createElement("Shown", &root);
    engine::Element& hidden = scene_.createElement("Hidden", &root);
    auto make = [](engine::Element& on) -> CommonCode::TweenPos& {
        auto& tween = on.addComponent<CommonCode::TweenPos>();
        tween.setEnabled(false);
        return tween;
    };
    auto& own = make(root);
    auto& below = make(shown);
    auto& off = make(hidden);
    hidden.setActive(false);
    Ex_Generic::tweenReplay(root);
    EXPECT_TRUE(own.enabled());
    EXPECT_TRUE(below.enabled());
    EXPECT_FALSE(off.enabled());

    // The element's own tweens replay also while the element itself is hidden.
    own.setEnabled(false);
    root.setActive(false);
    Ex_Generic::tweenReplay(root);
    EXPECT_TRUE(own.enabled());
    EXPECT_FALSE(off.enabled());
}

}  // namespace
