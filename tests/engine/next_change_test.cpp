// When the scene can next change: what keeps it changing frame after frame, what names a time,
// and what leaves it still until input comes.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/motion/motion_service.h"
#include "engine/scene_harness.h"

namespace {

using engine::Component;
using testing_support::SceneHarness;

// The step is also part of an expected value below: the delayed task has lost one kFrame by the
// time the question is asked.
constexpr float kFrame = 1.0f / 30.0f;

// A component with no per-frame step of its own.
class StillComponent : public Component {};

// A stepping component that names when it next changes.
class Timed : public Component {
public:
    // The seconds are returned unchanged each time and do not count down, so a test can expect the
    // same number after a frame has passed.
    explicit Timed(float seconds) : seconds_(seconds) {}
    void update() override {}
    float secondsUntilChange() const override { return seconds_; }
    float seconds_;
};

// A stepping component that keeps the default answer.
class Stepping : public Component {
public:
    // This empty override is the only difference from StillComponent, yet it changes the expected
    // answer from kNoChange to 0.
    void update() override {}
};

// One row of the table: setUp prepares a fresh scene, and expected is what secondsUntilChange()
// must then return.
struct Case {
    std::string name;
    std::function<void(engine::Scene&)> setUp;
    float expected;
    bool frameBetween = true;  // a frame runs between the set-up and the question
};

TEST(NextChange, TheSoonestOfWhatIsGoingOn) {
    const float never = Component::kNoChange;
    const Case cases[] = {
        {"an empty scene", [](engine::Scene&) {}, never},
        {"components without a per-frame step",
         [](engine::Scene& s) { s.createElement("A").addComponent<StillComponent>(); }, never},
        {"a stepping component that says nothing of its own",
         [](engine::Scene& s) { s.createElement("A").addComponent<Stepping>(); }, 0},
        {"the soonest of two named times",
         [](engine::Scene& s) {
             // The later time is added first, so an answer that merely takes the first component
             // found would fail.
             s.createElement("A").addComponent<Timed>(3.0f);
             s.createElement("B").addComponent<Timed>(1.5f);
         },
         1.5f},
        {"a hidden or disabled component does not count",
         [](engine::Scene& s) {
             engine::Element& hidden = s.createElement("Hidden");
             hidden.addComponent<Stepping>();
             hidden.setActive(false);
             s.createElement("Off").addComponent<Stepping>().setEnabled(false);
             s.createElement("C").addComponent<Timed>(2.0f);
         },
         2.0f},
        {"a delayed task",
         [](engine::Scene& s) {
             // The frame in between counts one step off the delay, so about 0.467 s remain of 0.5
             // s.
             s.createElement("A").addComponent<StillComponent>().runAfter(0.5f, [] {});
         },
         0.5f - kFrame},
        {"a move under way",
         [](engine::Scene& s) {
             // The move lasts 2 s, so it is still running after one frame. It changes the scene in
             // every frame, so the answer is 0 and not the time left.
             s.motion().moveTo(s.createElement("A"), {10, 0, 0}, 2.0f);
         },
         0},
        {"a tap waiting for the next frame",
         [](engine::Scene& s) {
             // No frame may run before the question here, since a tick would deliver the tap and
             // leave nothing waiting. The same holds for the destroy case below.
             s.queueTap({0, 0});
         },
         0, false},
        {"an element to destroy", [](engine::Scene& s) { s.destroy(s.createElement("A")); }, 0,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own scene, so components and tasks of one row cannot affect the next.
        SceneHarness harness;
        harness.scene.tick(kFrame);
        c.setUp(harness.scene);
        if (c.frameBetween) harness.scene.tick(kFrame);  // started, and a task counted once
        const float answer = harness.scene.secondsUntilChange();
        // kNoChange is a marker and not a time, so it is compared exactly. Real times come out of
        // float arithmetic and get a small tolerance.
        if (c.expected == never) {
            EXPECT_EQ(answer, never);
        } else {
            EXPECT_NEAR(answer, c.expected, 1e-5f);
        }
    }
}

TEST(NextChange, AComponentWaitingForItsStartIsDueAtOnce) {
    SceneHarness harness;
    harness.scene.tick(kFrame);
    harness.scene.createElement("Late").addComponent<Timed>(5.0f);
    // The component would name 5 s, but its start step is still due, and that takes precedence.
    EXPECT_EQ(harness.scene.secondsUntilChange(), 0) << "its start step comes next frame";
    harness.scene.tick(kFrame);
    EXPECT_FLOAT_EQ(harness.scene.secondsUntilChange(), 5.0f);
}

TEST(NextChange, TapsAndKeysAreCountedAsTheyAreDelivered) {
    SceneHarness harness;
    harness.scene.queueTap({0, 0});
    harness.scene.queueKey(engine::Key::Tab);
    harness.scene.queueTap({5, 5});
    EXPECT_EQ(harness.scene.inputsDelivered(), 0);
    harness.scene.tick(kFrame);
    // Two taps and one key make three. The scene holds no elements to receive them, so inputs
    // count on delivery even when nothing reacts.
    EXPECT_EQ(harness.scene.inputsDelivered(), 3);
    harness.scene.queuePause(true);
    harness.scene.tick(kFrame);
    EXPECT_EQ(harness.scene.inputsDelivered(), 3) << "a pause is no input of the player's";
}

}  // namespace
