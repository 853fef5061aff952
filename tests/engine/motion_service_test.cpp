// The movement service: timing, speed, delay, loops, callbacks by name and destroyed elements.
#include "engine/motion/motion_service.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "engine/scene_harness.h"

namespace {

using engine::MoveOptions;
using engine::Vec3;
using testing_support::SceneHarness;

// Writes every callback it gets as "name=value".
class MessageLog : public engine::Component {
public:
    // The journal is held by reference and belongs to the test, so several components can write
    // into one list in the order they are called. The list must stay alive as long as messages can
    // still arrive.
    explicit MessageLog(std::vector<std::string>& journal) : journal_(journal) {}
    void onMessage(std::string_view name, const engine::MessageArg& arg) override {
        std::string value;
        // get_if gives a pointer only for the alternative the argument holds, so at most one of
        // these three lines sets the value, and an argument of another kind leaves it empty.
        // Floats are cut to whole numbers, so 5.0f is logged as "5".
        if (const float* f = std::get_if<float>(&arg)) value = std::to_string(static_cast<int>(*f));
        if (const bool* b = std::get_if<bool>(&arg)) value = *b ? "true" : "false";
        if (const std::string* s = std::get_if<std::string>(&arg)) value = *s;
        journal_.push_back(std::string(name) + "=" + value);
    }

private:
    std::vector<std::string>& journal_;
};

class MotionServiceTest : public ::testing::Test {
protected:
    SceneHarness harness_;
    // Both references are bound in declaration order, so harness_ has to stay the first member:
    // scene_ reads it, and motion_ then reads scene_.
    engine::Scene& scene_ = harness_.scene;
    engine::MotionService& motion_ = scene_.motion();

    // Frames of 1/8 s, exact in binary, so that sums of them hit the move times exactly.
    void frames(int count, float dt = 0.125f) {
        // The elapsed time is count times dt, so frames(4) with the default step is exactly 0.5 s.
        for (int i = 0; i < count; ++i)
            scene_.tick(dt);
    }
};

// The plain move eases out over exactly its time, counting the frame that asked for it.
TEST_F(MotionServiceTest, MoveReachesTheTargetInTheGivenTime) {
    engine::Element& letter = scene_.createElement("Letter");
    motion_.moveTo(letter, Vec3{100, -40, 0}, 0.5f);
    EXPECT_TRUE(motion_.isMoving(letter));
    scene_.tick(0.125f);
    // One frame is 0.125 of 0.5 s, a fraction of 0.25. The expected position uses the engine's own
    // curve, so this line checks the timing and the default ease type, while the curve itself is
    // checked in EaseTest.
    EXPECT_NEAR(letter.localPosition.x, 100 * engine::ease(engine::EaseType::EaseOutQuad, 0.25f),
                1e-3f);
    frames(2);
    // Three frames make 0.375 s, so the letter must still be short of the target. This catches a
    // move that ends one frame early.
    EXPECT_LT(letter.localPosition.x, 100);
    scene_.tick(0.125f);
    EXPECT_NEAR(letter.localPosition.x, 100, 1e-3f);
    EXPECT_NEAR(letter.localPosition.y, -40, 1e-3f);
    EXPECT_FALSE(motion_.isMoving(letter));
    // A finished move has to leave the service's list as well, not just stop being reported for
    // this element.
    EXPECT_EQ(motion_.activeCount(), 0u);
}

// Targets are world positions; the element keeps its parent and gets the local position.
TEST_F(MotionServiceTest, TargetIsAWorldPosition) {
    engine::Element& board = scene_.createElement("Board");
    board.localPosition = {200, 0, 0};
    board.localScale = {2, 2, 1};
    engine::Element& letter = scene_.createElement("Letter", &board);
    // The board stands at x 200 with scale 2, so world (300, 100) becomes local ((300 - 200) / 2,
    // 100 / 2) = (50, 50).
    motion_.moveTo(letter, Vec3{300, 100, 0}, 0.25f);
    frames(2);
    EXPECT_EQ(letter.parent(), &board);
    EXPECT_NEAR(letter.localPosition.x, 50, 1e-3f);
    EXPECT_NEAR(letter.localPosition.y, 50, 1e-3f);
}

TEST_F(MotionServiceTest, SpeedWinsOverTime) {
    engine::Element& e = scene_.createElement("E");
    MoveOptions options;
    options.position = Vec3{50, 0, 0};
    // Both time and speed are set. Were the 10 s used, three frames would bring the element only
    // to 1.875.
    options.time = 10;
    options.speed = 100;  // 50 units: half a second
    options.easeType = engine::EaseType::Linear;
    motion_.moveTo(e, options);
    frames(3);
    // Three frames are 0.375 s, which at 100 units per second gives 37.5.
    EXPECT_NEAR(e.localPosition.x, 37.5f, 1e-3f);
    frames(1);
    EXPECT_NEAR(e.localPosition.x, 50, 1e-3f);
    EXPECT_FALSE(motion_.isMoving(e));
}

// A delay holds the element, then the move takes its full time; it starts from where the
// element stands when the delay is over.
TEST_F(MotionServiceTest, DelayComesFirstAndTheStartIsReadAfterIt) {
    engine::Element& e = scene_.createElement("E");
    MoveOptions options;
    options.position = Vec3{100, 0, 0};
    options.time = 0.5f;
    options.delay = 0.25f;
    options.easeType = engine::EaseType::Linear;
    motion_.moveTo(e, options);
    scene_.tick(0.125f);
    // Compared exactly, because no part of the move may be applied while the delay is running.
    EXPECT_EQ(e.localPosition.x, 0);
    e.localPosition = {-100, 0, 0};  // moved by something else during the delay
    scene_.tick(0.25f);              // 0.125 of delay left, 0.125 of movement
    // The part of the frame left over after the delay counts as movement: 0.125 of 0.5 s is a
    // quarter of the way from -100 to 100, which is -50. A start read at the time of the request
    // would give 25 instead.
    EXPECT_NEAR(e.localPosition.x, -100 + 200 * 0.25f, 1e-3f);
    scene_.tick(0.25f);
    // Movement time is now 0.375 s, three quarters of the way, so x is 50.
    EXPECT_NEAR(e.localPosition.x, -100 + 200 * 0.75f, 1e-3f);
    EXPECT_TRUE(motion_.isMoving(e));
    scene_.tick(0.125f);  // 0.25 + 0.5 after the request
    EXPECT_NEAR(e.localPosition.x, 100, 1e-3f);
    EXPECT_FALSE(motion_.isMoving(e));
}

TEST_F(MotionServiceTest, SingleAxisLeavesTheOthers) {
    engine::Element& e = scene_.createElement("E");
    e.localPosition = {30, 40, 5};
    MoveOptions options;
    // Only one axis is given and position stays unset, so x and z have to keep the values 30 and 5
    // they had before.
    options.y = 2000;
    options.time = 1;
    motion_.moveTo(e, options);
    frames(8);
    EXPECT_EQ(e.localPosition, (Vec3{30, 2000, 5}));
}

TEST_F(MotionServiceTest, PingPongGoesThereAndBackAndReportsEachLeg) {
    engine::Element& e = scene_.createElement("E");
    std::vector<std::string> journal;
    e.addComponent<MessageLog>(journal);
    MoveOptions options;
    options.position = Vec3{100, 0, 0};
    options.time = 0.5f;
    options.easeType = engine::EaseType::Linear;
    options.loopType = engine::LoopType::PingPong;
    // The fields are the message name, the target and the argument. An empty target sends the
    // message to the moving element itself, which is why the log on e receives it.
    options.onComplete = engine::MotionCallback{"Leg", {}, std::string("done")};
    motion_.moveTo(e, options);
    // One leg takes the full 0.5 s, or four frames, so the element is at an end after frames 4, 8
    // and 12.
    frames(4);
    EXPECT_NEAR(e.localPosition.x, 100, 1e-3f);
    frames(2);
    EXPECT_NEAR(e.localPosition.x, 50, 1e-3f);  // on the way back
    frames(2);
    EXPECT_NEAR(e.localPosition.x, 0, 1e-3f);
    // Eight frames cover one leg out and one leg back, and onComplete fires at the end of both.
    EXPECT_EQ(journal, (std::vector<std::string>{"Leg=done", "Leg=done"}));
    frames(4);
    EXPECT_NEAR(e.localPosition.x, 100, 1e-3f);
    EXPECT_TRUE(motion_.isMoving(e));
    // A ping-pong move is still running after three legs, so the test has to stop it. The count is
    // read after one more frame, which leaves open whether stop() removes the entry at once.
    motion_.stop(e);
    frames(1);
    EXPECT_EQ(motion_.activeCount(), 0u);
}

TEST_F(MotionServiceTest, LoopStartsOverFromTheBeginning) {
    engine::Element& e = scene_.createElement("E");
    MoveOptions options;
    options.position = Vec3{100, 0, 0};
    options.time = 0.5f;
    options.easeType = engine::EaseType::Linear;
    options.loopType = engine::LoopType::Loop;
    motion_.moveTo(e, options);
    // Six frames are 0.75 s: one full pass of 0.5 s and half of the next one, so x is 50.
    frames(6);
    EXPECT_NEAR(e.localPosition.x, 50, 1e-3f);
}

// Callbacks go by name to every component of the moving element or of the named target.
TEST_F(MotionServiceTest, CallbacksByNameReachOnMessage) {
    std::vector<std::string> own, other;
    engine::Element& e = scene_.createElement("E");
    // Two logs share one list, so a callback that reaches every component of the element shows up
    // twice.
    e.addComponent<MessageLog>(own);
    e.addComponent<MessageLog>(own);
    engine::Element& listener = scene_.createElement("Listener");
    listener.addComponent<MessageLog>(other);
    MoveOptions options;
    options.position = Vec3{10, 0, 0};
    options.time = 0.25f;
    options.delay = 0.25f;
    options.onStart = engine::MotionCallback{"AnimationStart", {}, 5.0f};
    // Naming a target sends this callback to the listener instead of the moving element, so the
    // updates must show up in other and not in own.
    options.onUpdate = engine::MotionCallback{"AnimationUpdate", listener, true};
    options.onComplete = engine::MotionCallback{"AnimationEnd", {}, std::string("end")};
    motion_.moveTo(e, options);
    frames(1);  // the delay only
    EXPECT_TRUE(own.empty());
    frames(1);  // the delay runs out: the move starts at its first position
    // The second frame uses up the 0.25 s delay exactly and leaves no time to move, yet onStart
    // already fires in it.
    EXPECT_EQ(own, (std::vector<std::string>{"AnimationStart=5", "AnimationStart=5"}));
    frames(2);
    EXPECT_EQ(own, (std::vector<std::string>{"AnimationStart=5", "AnimationStart=5",
                                             "AnimationEnd=end", "AnimationEnd=end"}));
    // The three updates are the frame in which the delay ran out, at the starting position, and
    // the two frames of movement, the completing one included.
    EXPECT_EQ(other, std::vector<std::string>(3, "AnimationUpdate=true"));
}

TEST_F(MotionServiceTest, CallbackToADestroyedTargetIsDropped) {
    std::vector<std::string> own, other;
    engine::Element& e = scene_.createElement("E");
    e.addComponent<MessageLog>(own);
    engine::Element& listener = scene_.createElement("Listener");
    listener.addComponent<MessageLog>(other);
    MoveOptions options;
    options.position = Vec3{10, 0, 0};
    options.time = 0.5f;
    options.onComplete = engine::MotionCallback{"AnimationEnd", listener, {}};
    motion_.moveTo(e, options);
    frames(1);
    // The listener goes while the move is still under way. Five frames in all make 0.625 s, so the
    // 0.5 s move does reach its completion afterwards.
    scene_.destroy(listener);
    frames(4);
    // A target that has been destroyed must not be treated like an empty one: the message is
    // dropped and does not fall back to the moving element.
    EXPECT_TRUE(own.empty());
    EXPECT_TRUE(other.empty());
    EXPECT_EQ(motion_.activeCount(), 0u);
}

// A callback may start the next move of the same element.
TEST_F(MotionServiceTest, CompletionMayStartTheNextMove) {
    class Chainer : public engine::Component {
    public:
        void onMessage(std::string_view name, const engine::MessageArg&) override {
            if (name != "Arrived") return;
            // This runs inside the service's own completion callback, so the service must allow a
            // new move to be added at that point, and clearing away the finished move must not
            // remove the new one.
            scene().motion().moveTo(element(), Vec3{0, 100, 0}, 0.25f);
        }
    };
    engine::Element& e = scene_.createElement("E");
    e.addComponent<Chainer>();
    MoveOptions options;
    options.position = Vec3{100, 0, 0};
    options.time = 0.25f;
    options.onComplete = engine::MotionCallback{"Arrived", {}, {}};
    motion_.moveTo(e, options);
    frames(2);
    // The second move was requested in the frame that ended the first, and it gets no time in that
    // frame, so the element still stands at the first target.
    EXPECT_NEAR(e.localPosition.x, 100, 1e-3f);
    EXPECT_TRUE(motion_.isMoving(e));
    frames(2);
    EXPECT_NEAR(e.localPosition.x, 0, 1e-3f);
    EXPECT_NEAR(e.localPosition.y, 100, 1e-3f);
    EXPECT_EQ(motion_.activeCount(), 0u);
}

TEST_F(MotionServiceTest, ANewMoveReplacesTheOldOne) {
    engine::Element& e = scene_.createElement("E");
    motion_.moveTo(e, Vec3{100, 0, 0}, 1);
    frames(1);
    // The first move has 0.875 s left here. Replacing it must drop its x target as well, or the
    // two moves would pull the element in different directions.
    motion_.moveTo(e, Vec3{0, -50, 0}, 0.25f);
    frames(2);
    EXPECT_NEAR(e.localPosition.x, 0, 1e-3f);
    EXPECT_NEAR(e.localPosition.y, -50, 1e-3f);
    // Thirteen frames in all are 1.625 s, past the end the first move would have had, so leftovers
    // of it would show in x.
    frames(10);
    EXPECT_NEAR(e.localPosition.x, 0, 1e-3f);
    EXPECT_EQ(motion_.activeCount(), 0u);
}

TEST_F(MotionServiceTest, MovesOfDestroyedElementsAreDropped) {
    engine::Element& parent = scene_.createElement("Parent");
    engine::Element& child = scene_.createElement("Child", &parent);
    engine::Element& loose = scene_.createElement("Loose");
    motion_.moveTo(child, Vec3{100, 0, 0}, 1);
    motion_.moveTo(loose, Vec3{100, 0, 0}, 1);
    frames(1);
    // Only the parent is named, but the child goes with it, and the child's move must go too. The
    // next frame therefore leaves just the move of loose.
    scene_.destroy(parent);
    frames(1);
    EXPECT_EQ(motion_.activeCount(), 1u);
    EXPECT_TRUE(motion_.isMoving(loose));
    // Twelve frames in all are 1.5 s, enough for the remaining one-second move to finish normally.
    frames(10);
    EXPECT_EQ(motion_.activeCount(), 0u);
}

TEST_F(MotionServiceTest, PathVisitsEveryWaypointAndCanFaceAlongIt) {
    engine::Element& e = scene_.createElement("E");
    MoveOptions options;
    options.time = 0.5f;
    options.easeType = engine::EaseType::Linear;
    options.orientToPath = true;
    // The path begins at the element's current position, here the origin, so its length is 100 +
    // 100 = 200 units and the whole of it shares the 0.5 s.
    motion_.moveAlong(e, {Vec3{100, 0, 0}, Vec3{100, 100, 0}}, options);
    frames(2);  // half of 200 units: the corner
    EXPECT_NEAR(e.localPosition.x, 100, 1e-3f);
    EXPECT_NEAR(e.localPosition.y, 0, 1e-3f);
    frames(1);
    // Three quarters of 200 units is 150, which is 50 units up the second segment.
    EXPECT_NEAR(e.localPosition.y, 50, 1e-3f);
    EXPECT_NEAR(e.localEulerAngles.z, 90, 1e-3f);  // heading up
    frames(1);
    EXPECT_EQ(e.localPosition, (Vec3{100, 100, 0}));
}

TEST(EaseTest, CurvesStartAtZeroAndEndAtOne) {
    using engine::EaseType;
    for (const EaseType type :
         {EaseType::Linear, EaseType::EaseInQuad, EaseType::EaseOutQuad, EaseType::EaseInOutQuad,
          EaseType::EaseInCubic, EaseType::EaseOutCubic, EaseType::EaseInOutCubic,
          EaseType::EaseInExpo, EaseType::EaseOutExpo, EaseType::EaseInOutExpo,
          EaseType::EaseOutBack}) {
        // The trace prints the enum's number, so a failure inside the loop can be matched to its
        // curve.
        SCOPED_TRACE(static_cast<int>(type));
        EXPECT_NEAR(engine::ease(type, 0), 0, 1e-6f);
        EXPECT_NEAR(engine::ease(type, 1), 1, 1e-6f);
        EXPECT_NEAR(engine::ease(type, 2), 1, 1e-6f);  // clamped
    }
    // Ease-out quadratic is 1 - (1 - t)^2, which gives 1 - 0.25 = 0.75 at the middle. The in-out
    // cubic is symmetric about its middle, so it gives 0.5 there.
    EXPECT_FLOAT_EQ(engine::ease(EaseType::EaseOutQuad, 0.5f), 0.75f);
    EXPECT_FLOAT_EQ(engine::ease(EaseType::EaseInOutCubic, 0.5f), 0.5f);
}

}  // namespace
