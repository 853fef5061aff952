// Tween timing and property application, frame by frame on a bare scene with exact delta times.
#include "game/CommonCode/tween.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/platform/device.h"
#include "engine/store/settings_store.h"
#include "engine/ui/graphics.h"
#include "support/bare_scene.h"

namespace {

using CommonCode::Tween;
using CommonCode::TweenAlpha_uGui;
using CommonCode::TweenColor_uGui;
using CommonCode::TweenPos;
using CommonCode::TweenRot;
using CommonCode::TweenScale;
using engine::Vec3;
using Type = Tween::eTweenType;

// 3t^2 - 2t^3, the default curve.
float ease(float t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    return 3 * t * t - 2 * t * t * t;
}

class TweenTest : public ::testing::Test {
protected:
    static constexpr std::uint64_t kSeed = 77;

    engine::Log log_;
    std::unique_ptr<engine::SettingsStore> store_ = engine::SettingsStore::inMemory();
    engine::DesktopDevice device_{support::virtualClock()};
    support::SilentAudio audio_;
    engine::Scene scene_{engine::SceneServices{log_, *store_, device_, audio_, kSeed}};

    // Adds a tween inside a build so that `configure` sets its fields before its set-up.
    template <class T, class Configure>
    T& addTween(engine::Element& element, Configure configure) {
        scene_.beginBuild();
        T& tween = element.addComponent<T>();
        configure(tween);
        scene_.endBuild();
        return tween;
    }

    engine::Element& element(const std::string& name = "Target") {
        return scene_.createElement(name);
    }
};

// A Once tween of 1 s at 0.25 s per frame: five samples, the last past the end, then the end
// event and the switch-off in the sixth frame.
TEST_F(TweenTest, OnceRunsFiveSamplesThenEndsInTheSixthFrame) {
    engine::Element& target = element();
    target.localPosition = {-5, 0, 0};
    int ends = 0;
    auto& tween = addTween<TweenPos>(target, [&](TweenPos& t) {
        t._isRelative = false;
        t._from = {0, 0, 0};
        t._to = {100, 0, 0};
        t._onEnd.addListener([&] { ++ends; });
    });

    struct Frame {
        float time;
        float x;
        int ends;
        bool enabled;
    };
    const Frame frames[] = {
        {0.25f, 100 * ease(0.25f), 0, true},
        {0.5f, 50, 0, true},
        {0.75f, 100 * ease(0.75f), 0, true},
        {1.0f, 100, 0, true},
        {1.25f, 100, 0, true},
        {1.25f, 100, 1, false},
        {1.25f, 100, 1, false},
    };
    int number = 0;
    for (const Frame& expected : frames) {
        scene_.tick(0.25f);
        SCOPED_TRACE("frame " + std::to_string(++number));
        EXPECT_FLOAT_EQ(tween._timeStamp, expected.time);
        EXPECT_FLOAT_EQ(target.localPosition.x, expected.x);
        EXPECT_EQ(ends, expected.ends);
        EXPECT_EQ(tween.enabled(), expected.enabled);
    }
}

// The delay frames only count the delay; the start step has already shown the start value.
TEST_F(TweenTest, DelayFramesOnlyCountTheDelay) {
    engine::Element& target = element();
    target.localPosition = {-5, 0, 0};
    auto& tween = addTween<TweenPos>(target, [](TweenPos& t) {
        t._isRelative = false;
        t._delay = 0.5f;
        t._from = {10, 0, 0};
        t._to = {20, 0, 0};
    });

    scene_.tick(0.25f);
    EXPECT_FLOAT_EQ(tween._delayStamp, 0.25f);
    EXPECT_FLOAT_EQ(tween._timeStamp, 0);
    EXPECT_FLOAT_EQ(target.localPosition.x, 10);  // the start step's pre-update
    scene_.tick(0.25f);
    EXPECT_FLOAT_EQ(tween._delayStamp, 0.5f);
    EXPECT_FLOAT_EQ(tween._timeStamp, 0);
    EXPECT_FLOAT_EQ(target.localPosition.x, 10);
    scene_.tick(0.25f);
    EXPECT_FLOAT_EQ(tween._timeStamp, 0.25f);
    EXPECT_FLOAT_EQ(target.localPosition.x, 10 + 10 * ease(0.25f));
}

// Loop: the wrap subtracts one duration and raises the end event before the property moves.
TEST_F(TweenTest, LoopWrapsOnceAndRaisesTheEndBeforeApplying) {
    engine::Element& target = element();
    std::vector<float> timeAtEnd, xAtEnd;
    TweenPos* tweenPtr = nullptr;
    auto& tween = addTween<TweenPos>(target, [&](TweenPos& t) {
        tweenPtr = &t;
        t._isRelative = false;
        t._tweenType = Type::Loop;
        t._to = {100, 0, 0};
        t._onEnd.addListener([&] {
            timeAtEnd.push_back(tweenPtr->_timeStamp);
            xAtEnd.push_back(target.localPosition.x);
        });
    });

    scene_.tick(0.55f);
    EXPECT_TRUE(timeAtEnd.empty());
    scene_.tick(0.55f);  // 1.1 wraps to 0.1
    ASSERT_EQ(timeAtEnd.size(), 1u);
    EXPECT_NEAR(timeAtEnd[0], 0.1f, 1e-5f);
    EXPECT_NEAR(xAtEnd[0], 100 * ease(0.55f), 1e-3f);  // not yet moved in this frame
    EXPECT_NEAR(tween._timeStamp, 0.1f, 1e-5f);
    EXPECT_NEAR(target.localPosition.x, 100 * ease(0.1f), 1e-3f);
    EXPECT_TRUE(tween.enabled());
    // A step longer than the leg still subtracts one duration only.
    scene_.tick(2.5f);
    EXPECT_NEAR(tween._timeStamp, 1.6f, 1e-5f);
    EXPECT_FLOAT_EQ(target.localPosition.x, 100);  // the curve holds its end value
    EXPECT_EQ(timeAtEnd.size(), 2u);
}

// PingPong: the backward leg runs through negative time positions; one end event per cycle.
TEST_F(TweenTest, PingPongRunsTheBackwardLegThroughNegativeTime) {
    engine::Element& target = element();
    int ends = 0;
    auto& tween = addTween<TweenPos>(target, [&](TweenPos& t) {
        t._isRelative = false;
        t._tweenType = Type::PingPong;
        t._to = {100, 0, 0};
        t._onEnd.addListener([&] { ++ends; });
    });

    struct Frame {
        float time;
        int ends;
    };
    const Frame frames[] = {{0.35f, 0}, {0.7f, 0},  {-0.95f, 1}, {-0.6f, 1}, {-0.25f, 1},
                            {0.1f, 1},  {0.45f, 1}, {0.8f, 1},   {-0.85f, 2}};
    float previousX = 0;
    int number = 0;
    for (const Frame& expected : frames) {
        scene_.tick(0.35f);
        ++number;
        SCOPED_TRACE("frame " + std::to_string(number));
        EXPECT_NEAR(tween._timeStamp, expected.time, 1e-5f);
        EXPECT_NEAR(target.localPosition.x, 100 * ease(std::fabs(expected.time)), 1e-3f);
        EXPECT_EQ(ends, expected.ends);
        // Frames 4 to 6 fall towards the start, frame 7 rises again.
        if (number >= 4 && number <= 6) {
            EXPECT_LT(target.localPosition.x, previousX);
        }
        if (number == 7) {
            EXPECT_GT(target.localPosition.x, previousX);
        }
        previousX = target.localPosition.x;
    }
}

// A looping tween that rests when idle: after looping a while with no tap it stops at its start
// value (still enabled, so a group still sees it running) at the end of a cycle, tells that no
// change is coming, and goes on at the next tap; without the flag it loops on.
TEST_F(TweenTest, IdleLoopsRestAtTheirStartAndGoOnAtTheNextTap) {
    for (const Type type : {Type::Loop, Type::PingPong}) {
        for (const bool rests : {true, false}) {
            SCOPED_TRACE(std::string(type == Type::Loop ? "Loop" : "PingPong") +
                         (rests ? ", rests when idle" : ", loops on"));
            engine::Element& target = element();
            auto& tween = addTween<TweenPos>(target, [&](TweenPos& t) {
                t._isRelative = false;
                t._tweenType = type;
                t._duration = 0.5f;
                t._to = {100, 0, 0};
                t.restsWhenIdle = rests;
            });
            for (int frame = 0; frame < 300; ++frame)  // 10 s
                scene_.tick(1.0f / 30);
            EXPECT_EQ(tween.resting(), rests);
            EXPECT_TRUE(tween.enabled());
            if (rests) {
                EXPECT_FLOAT_EQ(target.localPosition.x, 0) << "rests at its start value";
                EXPECT_EQ(tween.secondsUntilChange(), engine::Component::kNoChange);
                scene_.tick(1.0f / 30);
                EXPECT_FLOAT_EQ(target.localPosition.x, 0) << "holds still";
            } else {
                EXPECT_EQ(tween.secondsUntilChange(), 0);
            }
            scene_.queueTap({5000, 5000});  // a tap anywhere, here on nothing
            scene_.tick(1.0f / 30);
            scene_.tick(1.0f / 30);
            EXPECT_FALSE(tween.resting());
            EXPECT_GT(target.localPosition.x, 0) << "moves again";
            scene_.destroy(target);
            scene_.tick(1.0f / 30);
        }
    }
}

// Random start points are drawn once at set-up, from the scene's random source, in the order
// delay then time; replay() restarts from zero with the full delay and draws nothing.
TEST_F(TweenTest, ReplayOfARunningTweenRestartsWithoutNewRandomStarts) {
    engine::Element& target = element();
    auto& tween = addTween<TweenPos>(target, [](TweenPos& t) {
        t._isRelative = false;
        t._delay = 0.5f;
        t._duration = 2;
        t._tweenType = Type::Loop;
        t._randStartDelay = true;
        t._randStartTime = true;
        t._to = {100, 0, 0};
    });
    engine::Random reference(kSeed);
    EXPECT_FLOAT_EQ(tween._delayStamp, reference.range(0.0f, 0.5f));
    EXPECT_FLOAT_EQ(tween._timeStamp, reference.range(0.0f, 2.0f));

    for (int i = 0; i < 6; ++i)
        scene_.tick(0.25f);
    tween.replay();
    EXPECT_FLOAT_EQ(tween._delayStamp, 0);
    EXPECT_FLOAT_EQ(tween._timeStamp, 0);
    EXPECT_FLOAT_EQ(target.localPosition.x, 0);  // the start value at once
    scene_.tick(0.25f);
    scene_.tick(0.25f);
    EXPECT_FLOAT_EQ(tween._timeStamp, 0);  // the full delay again
    scene_.tick(0.25f);
    EXPECT_FLOAT_EQ(tween._timeStamp, 0.25f);
    // Nothing was drawn since set-up.
    EXPECT_EQ(scene_.random().range(0, 1 << 30), reference.range(0, 1 << 30));
}

// A tiny delay does not get a random start point.
TEST_F(TweenTest, RandomDelayStartNeedsADelayAboveOneMillisecond) {
    engine::Element& target = element();
    auto& tween = addTween<TweenPos>(target, [](TweenPos& t) {
        t._delay = 0.001f;
        t._randStartDelay = true;
    });
    EXPECT_FLOAT_EQ(tween._delayStamp, 0);
}

// replay() with and without the pre-update on a tween that is halfway.
TEST_F(TweenTest, ReplayAppliesTheStartValueOnlyWithPreUpdate) {
    for (const bool preUpdate : {true, false}) {
        SCOPED_TRACE(preUpdate ? "pre-update on" : "pre-update off");
        engine::Element& target = element();
        auto& tween = addTween<TweenPos>(target, [&](TweenPos& t) {
            t._isRelative = false;
            t._preUpdate = preUpdate;
            t._to = {100, 0, 0};
        });
        scene_.tick(0.25f);
        scene_.tick(0.25f);
        ASSERT_FLOAT_EQ(target.localPosition.x, 50);
        tween.replay();
        EXPECT_FLOAT_EQ(target.localPosition.x, preUpdate ? 0 : 50);
        scene_.tick(0.25f);
        EXPECT_FLOAT_EQ(target.localPosition.x, 100 * ease(0.25f));
        scene_.destroy(target);
        scene_.tick(0);
    }
}

// A tween disabled from creation has no start step yet: replay() applies the property with the
// difference and the initial value both zero, and the start step of the next frame captures
// the initial value from the property as it then stands.
TEST_F(TweenTest, ReplayBeforeTheStartStepUsesZeroDifferenceAndInitialValue) {
    struct Case {
        const char* name;
        bool scale;
        bool relative;
        Vec3 replayed;  // the property right after replay()
    };
    const Case cases[] = {
        {"absolute position", false, false, {10, 10, 10}},
        {"relative position", false, true, {10, 10, 10}},
        {"absolute scale", true, false, {10, 10, 10}},
        {"relative scale", true, true, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Element& target = element(c.name);
        target.localPosition = {100, 100, 100};
        target.localScale = {2, 2, 2};
        Tween* tween = nullptr;
        auto configure = [&](auto& t) {
            t._isRelative = c.relative;
            t._from = {10, 10, 10};
            t._to = {20, 20, 20};
            t.setEnabled(false);
            tween = &t;
        };
        if (c.scale) {
            addTween<TweenScale>(target, configure);
        } else {
            addTween<TweenPos>(target, configure);
        }
        scene_.tick(0.25f);  // disabled: no start step, nothing moves
        tween->replay();
        const Vec3 value = c.scale ? target.localScale : target.localPosition;
        EXPECT_EQ(value, c.replayed);

        scene_.tick(0.25f);  // start step (captures the value), then the first update at 0.25
        const float p = ease(0.25f);
        const Vec3 offset = Vec3{10, 10, 10} + Vec3{10, 10, 10} * p;
        const Vec3 expected = !c.relative ? offset
                              : c.scale   ? scaled(c.replayed, offset)
                                          : c.replayed + offset;
        const Vec3 now = c.scale ? target.localScale : target.localPosition;
        EXPECT_NEAR(now.x, expected.x, 1e-4f);
        EXPECT_NEAR(now.z, expected.z, 1e-4f);
        if (c.scale) {
            EXPECT_EQ(static_cast<TweenScale*>(tween)->_oriScale, c.replayed);
        } else {
            EXPECT_EQ(static_cast<TweenPos*>(tween)->_oriPos, c.replayed);
        }
    }
}

// Relative position and rotation add the offset to the initial value; relative scale
// multiplies it.
TEST_F(TweenTest, RelativeTransformTweensStartFromTheInitialValue) {
    engine::Element& moved = element("Moved");
    moved.localPosition = {100, 50, 0};
    auto& pos = addTween<TweenPos>(moved, [](TweenPos& t) { t._to = {10, -10, 0}; });
    engine::Element& turned = element("Turned");
    turned.localEulerAngles = {0, 0, 30};
    addTween<TweenRot>(turned, [](TweenRot& t) { t._to = {0, 0, 90}; });
    engine::Element& grown = element("Grown");
    grown.localScale = {2, 2, 2};
    addTween<TweenScale>(grown, [](TweenScale& t) { t._to = {1.2f, 1.2f, 1.2f}; });

    scene_.tick(0.25f);
    EXPECT_EQ(pos._oriPos, (Vec3{100, 50, 0}));
    for (int i = 0; i < 5; ++i)
        scene_.tick(0.25f);
    EXPECT_EQ(moved.localPosition, (Vec3{110, 40, 0}));
    EXPECT_FLOAT_EQ(turned.localEulerAngles.z, 120);
    EXPECT_NEAR(grown.localScale.x, 2.4f, 1e-5f);
    EXPECT_NEAR(grown.localScale.y, 2.4f, 1e-5f);
    EXPECT_NEAR(grown.localScale.z, 2.4f, 1e-5f);
}

// The initial value is captured once, at the start step, and kept by later replays.
TEST_F(TweenTest, InitialValueIsNotRefreshedByReplay) {
    engine::Element& target = element();
    target.localPosition = {100, 0, 0};
    auto& tween = addTween<TweenPos>(target, [](TweenPos& t) { t._to = {10, 0, 0}; });
    for (int i = 0; i < 6; ++i)
        scene_.tick(0.25f);
    ASSERT_FALSE(tween.enabled());
    target.localPosition = {500, 0, 0};
    tween.replay();
    EXPECT_FLOAT_EQ(target.localPosition.x, 100);
    EXPECT_EQ(tween._oriPos, (Vec3{100, 0, 0}));
}

// The end event comes before the switch-off, so a listener that replays the same Once tween
// is switched off again at once.
TEST_F(TweenTest, ReplayFromTheEndEventIsSwitchedOffAgain) {
    engine::Element& target = element();
    TweenPos* self = nullptr;
    int ends = 0;
    auto& tween = addTween<TweenPos>(target, [&](TweenPos& t) {
        self = &t;
        t._isRelative = false;
        t._to = {100, 0, 0};
        t._onEnd.addListener([&] {
            ++ends;
            self->replay();
        });
    });
    for (int i = 0; i < 6; ++i)
        scene_.tick(0.25f);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(tween.enabled());
    EXPECT_FLOAT_EQ(tween._timeStamp, 0);
    EXPECT_FLOAT_EQ(target.localPosition.x, 0);  // the replay's pre-update
    scene_.tick(0.25f);
    EXPECT_FLOAT_EQ(target.localPosition.x, 0);
}

// Scaled time follows the clock's time scale; unscaled time ignores it.
TEST_F(TweenTest, UseTimeScaleChoosesTheScaledDelta) {
    scene_.clock().setTimeScale(0.5f);
    engine::Element& a = element("A");
    auto& scaledTween = addTween<TweenPos>(a, [](TweenPos& t) { t._useTimeScale = true; });
    engine::Element& b = element("B");
    auto& unscaledTween = addTween<TweenPos>(b, [](TweenPos&) {});
    scene_.tick(0.25f);
    EXPECT_FLOAT_EQ(scaledTween._timeStamp, 0.125f);
    EXPECT_FLOAT_EQ(unscaledTween._timeStamp, 0.25f);
}

// copyTo: the position, rotation and scale tweens copy only into their own class; the base
// body copies timing, shares the curve, empties the target's end event and reruns set-up.
TEST_F(TweenTest, CopyToOfATransformTweenNeedsTheSameClass) {
    engine::Element& source = element("Source");
    auto& pos = addTween<TweenPos>(source, [](TweenPos& t) {
        t._delay = 0.4f;
        t._duration = 2;
        t._tweenType = Type::PingPong;
        t._useTimeScale = true;
        t._randStartTime = true;
        t._preUpdate = false;
        t._from = {1, 2, 3};
        t._to = {4, 5, 6};
        t._isRelative = false;
        t._onEnd.addListener([] {});
    });

    engine::Element& other = element("Other");
    auto& scale = addTween<TweenScale>(other, [](TweenScale& t) {
        t._delay = 0.1f;
        t._onEnd.addListener([] {});
    });
    pos.copyTo(&scale);
    EXPECT_FLOAT_EQ(scale._delay, 0.1f);
    EXPECT_FLOAT_EQ(scale._duration, 1);
    EXPECT_EQ(scale._from, (Vec3{1, 1, 1}));
    EXPECT_EQ(scale._onEnd.size(), 1u);
    EXPECT_NE(scale._curve, pos._curve);
    pos.copyTo(nullptr);  // nothing at all

    auto& copy = addTween<TweenPos>(other, [](TweenPos& t) { t._onEnd.addListener([] {}); });
    const float before = copy._timeStamp;
    pos.copyTo(&copy);
    EXPECT_FLOAT_EQ(copy._delay, 0.4f);
    EXPECT_FLOAT_EQ(copy._duration, 2);
    EXPECT_FLOAT_EQ(copy._mulFactor, 0.5f);  // set-up ran again
    EXPECT_EQ(copy._tweenType, Type::PingPong);
    EXPECT_TRUE(copy._useTimeScale);
    EXPECT_EQ(copy._curve, pos._curve);  // the same curve object
    EXPECT_EQ(copy._onEnd.size(), 0u);
    EXPECT_TRUE(copy._preUpdate);  // not copied
    EXPECT_EQ(before, 0);
    EXPECT_GT(copy._timeStamp, 0);  // a fresh random start point from the rerun set-up
    EXPECT_LE(copy._timeStamp, 2);
    EXPECT_EQ(copy._from, (Vec3{1, 2, 3}));
    EXPECT_EQ(copy._to, (Vec3{4, 5, 6}));
    EXPECT_FALSE(copy._isRelative);
    EXPECT_EQ(copy._trans, &other);  // its own element
}

// The alpha and colour tweens use the base body: a copy carries timing only, into any tween.
TEST_F(TweenTest, CopyToOfAlphaTweenCarriesTimingOnly) {
    engine::Element& source = element("Source");
    source.addComponent<engine::CanvasGroup>();
    auto& alpha = addTween<TweenAlpha_uGui>(source, [](TweenAlpha_uGui& t) {
        t._duration = 0.5f;
        t._from = 0;
        t._to = 1;
    });
    engine::Element& other = element("Other");
    auto& group = other.addComponent<engine::CanvasGroup>();
    auto& copy = addTween<TweenAlpha_uGui>(other, [](TweenAlpha_uGui& t) { t._from = 0.3f; });
    alpha.copyTo(&copy);
    EXPECT_FLOAT_EQ(copy._duration, 0.5f);
    EXPECT_FLOAT_EQ(copy._from, 0.3f);
    EXPECT_FLOAT_EQ(copy._to, 1);
    EXPECT_EQ(copy._canvas, &group);

    auto& pos = addTween<TweenPos>(other, [](TweenPos&) {});
    alpha.copyTo(&pos);
    EXPECT_FLOAT_EQ(pos._duration, 0.5f);
    EXPECT_FLOAT_EQ(pos._mulFactor, 2);
}

TEST_F(TweenTest, AlphaTweenDrivesTheCanvasGroupOfItsElement) {
    engine::Element& target = element();
    auto& group = target.addComponent<engine::CanvasGroup>();
    addTween<TweenAlpha_uGui>(target, [](TweenAlpha_uGui& t) {
        t._from = 0;
        t._to = 0.8f;
    });
    scene_.tick(0.25f);
    EXPECT_FLOAT_EQ(group.alpha, 0.8f * ease(0.25f));
    for (int i = 0; i < 4; ++i)
        scene_.tick(0.25f);
    EXPECT_FLOAT_EQ(group.alpha, 0.8f);
}

// The colour tween sets all four channels on the graphics of its element and its shown
// descendants, in collection order, and skips those of hidden or destroyed descendants.
TEST_F(TweenTest, ColorTweenColoursShownGraphicsIncludingAlpha) {
    engine::Element& panel = element("Panel");
    auto& image = panel.addComponent<engine::Image>();
    engine::Element& label = scene_.createElement("Label", &panel);
    auto& text = label.addComponent<engine::Text>();
    engine::Element& hidden = scene_.createElement("Hidden", &panel);
    hidden.setActive(false);
    auto& hiddenImage = hidden.addComponent<engine::Image>();
    engine::Element& doomed = scene_.createElement("Doomed", &panel);
    doomed.addComponent<engine::Image>();

    auto& tween = addTween<TweenColor_uGui>(panel, [](TweenColor_uGui& t) {
        t.rwFrom({1, 0.5f, 0, 0});
        t.rwTo({1, 0.5f, 1, 1});
    });
    ASSERT_EQ(tween._compList.size(), 3u);
    EXPECT_EQ(tween._compList[0], &image);
    EXPECT_EQ(tween._compList[1], &text);

    scene_.destroy(doomed);
    scene_.tick(0.25f);
    const float p = ease(0.25f);
    for (const engine::Graphic* graphic :
         {static_cast<engine::Graphic*>(&image), static_cast<engine::Graphic*>(&text)}) {
        EXPECT_FLOAT_EQ(graphic->color().a, p);
        EXPECT_FLOAT_EQ(graphic->color().b, p);
        EXPECT_FLOAT_EQ(graphic->color().g, 0.5f);
    }
    EXPECT_EQ(hiddenImage.color(), (engine::Color{1, 1, 1, 1}));
    scene_.tick(0.25f);  // the destroyed image's slot is skipped, not touched
    EXPECT_FLOAT_EQ(image.color().a, 0.5f);
}

// Set-up runs before the element is first shown; its own graphics still count.
TEST_F(TweenTest, ColorTweenOnAHiddenElementFindsItsOwnGraphics) {
    engine::Element& panel = element("Panel");
    panel.setActive(false);
    panel.addComponent<engine::Text>();
    auto& tween = addTween<TweenColor_uGui>(panel, [](TweenColor_uGui&) {});
    EXPECT_EQ(tween._compList.size(), 1u);
    EXPECT_TRUE(tween.enabled());
}

TEST_F(TweenTest, ColorTweenWithoutGraphicsSwitchesItselfOff) {
    engine::Element& empty = element("Empty");
    auto& tween = addTween<TweenColor_uGui>(empty, [](TweenColor_uGui&) {});
    EXPECT_FALSE(tween.enabled());
    scene_.tick(0.25f);
    EXPECT_FLOAT_EQ(tween._timeStamp, 0);
}

// Listeners may remove themselves or others, or add new ones, while the event is raised.
TEST(EndEventTest, ListenersMayChangeTheListWhileItIsRaised) {
    CommonCode::EndEvent event;
    std::vector<std::string> calls;
    CommonCode::EndEvent::Handle second = 0;
    const auto first = event.addListener([&] {
        calls.push_back("first");
        event.removeListener(second);
        event.addListener([&] { calls.push_back("added"); });
    });
    second = event.addListener([&] { calls.push_back("second"); });
    event.addListener([&] { calls.push_back("third"); });

    event.invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "third"}));
    EXPECT_EQ(event.size(), 3u);
    calls.clear();
    event.removeListener(first);
    event.invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"third", "added"}));
    event.removeListener(12345);  // not there: nothing happens
    EXPECT_EQ(event.size(), 2u);
}

TEST(EndEventTest, RemovingAllFromInsideARaiseStopsTheRest) {
    CommonCode::EndEvent event;
    int later = 0;
    event.addListener([&] { event.removeAllListeners(); });
    event.addListener([&] { ++later; });
    event.invoke();
    EXPECT_EQ(later, 0);
    EXPECT_EQ(event.size(), 0u);
}

}  // namespace

namespace {

// Calm motion (the scene's reduced motion): loops keep still at their start, a one-shot move
// shows its end at once and ends as usual, a fade plays as authored; delays still count.
TEST_F(TweenTest, ReducedMotionHoldsLoopsAndSkipsMovesButNotFades) {
    scene_.setReducedMotion(true);
    engine::Element& looping = element("Looping");
    auto& breath = addTween<TweenScale>(looping, [](TweenScale& t) {
        t._tweenType = Type::PingPong;
        t._isRelative = false;
        t._from = {1, 1, 1};
        t._to = {2, 2, 2};
    });
    engine::Element& moving = element("Moving");
    int moveEnds = 0;
    addTween<TweenPos>(moving, [&](TweenPos& t) {
        t._isRelative = false;
        t._to = {100, 0, 0};
        t._delay = 0.5f;
        t._onEnd.addListener([&] { ++moveEnds; });
    });
    engine::Element& fading = element("Fading");
    fading.addComponent<engine::CanvasGroup>();
    auto& fade = addTween<TweenAlpha_uGui>(fading, [](TweenAlpha_uGui& t) {
        t._from = 0;
        t._to = 1;
    });

    struct Frame {
        float moveX;  // the delay of 0.5 s takes two frames
        int moveEnds;
    };
    const Frame frames[] = {{0, 0}, {0, 0}, {100, 0}, {100, 1}, {100, 1}};
    int number = 0;
    for (const Frame& expected : frames) {
        scene_.tick(0.25f);
        ++number;
        EXPECT_EQ(looping.localScale, (Vec3{1, 1, 1})) << "frame " << number;
        EXPECT_FLOAT_EQ(moving.localPosition.x, expected.moveX) << "frame " << number;
        EXPECT_EQ(moveEnds, expected.moveEnds) << "frame " << number;
    }
    EXPECT_TRUE(breath.enabled()) << "a held loop comes back when the motion does";
    EXPECT_FLOAT_EQ(fade._timeStamp, 1.25f) << "the fade advanced in each of the five frames";

    scene_.setReducedMotion(false);
    scene_.tick(0.25f);
    EXPECT_GT(looping.localScale.x, 1.0f);
}

}  // namespace
