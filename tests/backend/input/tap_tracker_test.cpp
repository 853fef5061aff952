// What counts as a tap, the same for the window's mouse and fingers and the page's pointers: a
// release whose pointer stayed within the travel rule of its press taps at the press position.
#include "backend/input/tap_tracker.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace engine {
// Points read as points in a failure.
static void PrintTo(Vec2 p, std::ostream* out) {
    *out << "(" << p.x << ", " << p.y << ")";
}
}  // namespace engine

namespace backend {
namespace {

// The boundary cases are built from the tracker's own limit, so they follow it if it changes. Some
// cases use fixed points and hold only for a limit from about 15.8, the jitter to (95, 215) from
// (100, 200), to just under 42.4, the diagonal to (130, 230).
constexpr float kRule = TapTracker::kMaximumTravel;

// One call on the tracker, written as data so that a case reads as a gesture. Steps with different
// pointer ids can be interleaved in one list.
struct PointerStep {
    enum Kind { Press, Move, Release, Cancel } kind;
    PointerId pointer = 1;
    // A cancel carries no position, so its value here is not read.
    std::optional<engine::Vec2> at;  // nullopt: off the canvas
};

// An empty list of taps means that no release in the whole gesture may tap.
struct TapCase {
    std::string name;
    std::vector<PointerStep> steps;
    std::vector<engine::Vec2> taps;  // in the order the releases gave them
};

// Plays the steps in order on a tracker made for this call, so no press left over from one case
// can reach the next.
std::vector<engine::Vec2> tapsOf(const std::vector<PointerStep>& steps) {
    TapTracker tracker;
    std::vector<engine::Vec2> taps;
    for (const PointerStep& step : steps) {
        switch (step.kind) {
            case PointerStep::Press:
                // A press off the canvas is passed on rather than skipped, because it has to
                // replace the pointer's earlier press: press at p, press off the canvas, release
                // at p gives no tap.
                tracker.press(step.pointer, step.at);
                break;
            case PointerStep::Move:
                tracker.move(step.pointer, step.at);
                break;
            case PointerStep::Release:
                // A release that is no tap returns an empty optional and adds nothing, so a drag
                // and a release without a press both show up as a missing entry.
                if (const auto tap = tracker.release(step.pointer, step.at)) taps.push_back(*tap);
                break;
            case PointerStep::Cancel:
                tracker.cancel(step.pointer);
                break;
        }
    }
    return taps;
}

using S = PointerStep;

// The expected point is that of the press, not of the release: the jitter case lets go at (104,
// 203) and still taps at (100, 200). The travel is judged at each move as well as at the release,
// so a pointer that went 200 away and came back does not tap.
TEST(TapTracker, ReleasesWithinTheTravelRuleTapWhereThePressWas) {
    const engine::Vec2 p{100, 200};
    const std::vector<TapCase> cases = {
        {"still", {{S::Press, 1, p}, {S::Release, 1, p}}, {p}},
        {"released just inside the rule",
         {{S::Press, 1, p}, {S::Release, 1, engine::Vec2{100 + kRule - 1, 200}}},
         {p}},
        {"released on the rule",
         {{S::Press, 1, p}, {S::Release, 1, engine::Vec2{100, 200 + kRule}}},
         {p}},
        {"released beyond the rule: a drag",
         {{S::Press, 1, p}, {S::Release, 1, engine::Vec2{100, 200 + kRule + 1}}},
         {}},
        {"diagonal beyond the rule (travel, not each axis)",
         {{S::Press, 1, p}, {S::Release, 1, engine::Vec2{130, 230}}},
         {}},
        {"jitter within the rule",
         {{S::Press, 1, p},
          {S::Move, 1, engine::Vec2{110, 190}},
          {S::Move, 1, engine::Vec2{95, 215}},
          {S::Release, 1, engine::Vec2{104, 203}}},
         {p}},
        {"wandered beyond the rule and came back: still a drag",
         {{S::Press, 1, p},
          {S::Move, 1, engine::Vec2{300, 200}},
          {S::Move, 1, p},
          {S::Release, 1, p}},
         {}},
        {"moved off the canvas and back",
         {{S::Press, 1, p}, {S::Move, 1, std::nullopt}, {S::Release, 1, p}},
         {}},
        {"released off the canvas", {{S::Press, 1, p}, {S::Release, 1, std::nullopt}}, {}},
        {"pressed off the canvas", {{S::Press, 1, std::nullopt}, {S::Release, 1, p}}, {}},
        {"a press off the canvas forgets the one before",
         {{S::Press, 1, p}, {S::Press, 1, std::nullopt}, {S::Release, 1, p}},
         {}},
        {"cancelled", {{S::Press, 1, p}, {S::Cancel, 1, {}}, {S::Release, 1, p}}, {}},
        {"a release without a press", {{S::Release, 1, p}}, {}},
        {"one release, one tap", {{S::Press, 1, p}, {S::Release, 1, p}, {S::Release, 1, p}}, {p}},
        {"a move without a press changes nothing",
         {{S::Move, 1, engine::Vec2{900, 900}}, {S::Press, 1, p}, {S::Release, 1, p}},
         {p}},
        {"a second press of one pointer starts again where it is",
         {{S::Press, 1, p}, {S::Press, 1, engine::Vec2{0, 0}}, {S::Release, 1, engine::Vec2{0, 0}}},
         {engine::Vec2{0, 0}}},
    };
    for (const TapCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The whole list is compared, so an extra tap fails as much as a missing one, as when a
        // second release of the same press taps again.
        EXPECT_EQ(tapsOf(c.steps), c.taps);
    }
}

// Steps of two pointers are mixed here, so state shared between them would show as a lost, added
// or misplaced tap.
TEST(TapTracker, EachPointerIsFollowedOnItsOwn) {
    // The two points are 600 apart, far beyond the travel rule, so mixing up the pointers'
    // positions cannot pass as jitter.
    const engine::Vec2 a{-300, 0};
    const engine::Vec2 b{300, 0};
    const std::vector<TapCase> cases = {
        {"two fingers, released in turn, tap twice",
         {{S::Press, 1, a}, {S::Press, 2, b}, {S::Release, 2, b}, {S::Release, 1, a}},
         {b, a}},
        {"one finger's drag leaves the other's tap",
         {{S::Press, 1, a},
          {S::Press, 2, b},
          {S::Move, 2, engine::Vec2{300, 400}},
          {S::Release, 2, engine::Vec2{300, 400}},
          {S::Release, 1, a}},
         {a}},
        {"a pinch taps nothing",
         {{S::Press, 1, a},
          {S::Press, 2, b},
          {S::Move, 1, engine::Vec2{-200, 0}},
          {S::Move, 2, engine::Vec2{200, 0}},
          {S::Release, 1, engine::Vec2{-200, 0}},
          {S::Release, 2, engine::Vec2{200, 0}}},
         {}},
        {"a cancel takes only its pointer",
         {{S::Press, 1, a},
          {S::Press, 2, b},
          {S::Cancel, 1, {}},
          {S::Release, 1, a},
          {S::Release, 2, b}},
         {b}},
        {"a release is its own pointer's: another's release elsewhere taps nothing",
         {{S::Press, 1, a}, {S::Release, 2, a}, {S::Release, 1, a}},
         {a}},
    };
    for (const TapCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Order counts: with a pressed first but b released first, the list must be b, then a.
        EXPECT_EQ(tapsOf(c.steps), c.taps);
    }
}

// A platform that loses releases (a pointer let go outside the page) must not make the tracker
// grow without end: the oldest press is forgotten, the newest ones still tap.
TEST(TapTracker, LostReleasesForgetTheOldestPress) {
    TapTracker tracker;
    // No pointer is released, so each new id adds a press until the tracker is full and has to
    // drop one.
    for (PointerId pointer = 0; pointer < 1000; ++pointer)
        tracker.press(pointer, engine::Vec2{0, 0});
    EXPECT_FALSE(tracker.pressed(0));
    // These two ids sit on either side of the cut. If the tracker kept 10 presses, ids 990 to 999
    // would remain and 989 would be the last one forgotten.
    EXPECT_FALSE(tracker.pressed(1000 - TapTracker::kMostPointers - 1));
    EXPECT_TRUE(tracker.pressed(1000 - TapTracker::kMostPointers));
    // Being remembered is not enough: the newest press must still give its tap after all the
    // dropping. An empty result would compare unequal to the point and fail.
    EXPECT_EQ(tracker.release(999, engine::Vec2{0, 0}), (engine::Vec2{0, 0}));
}

}  // namespace
}  // namespace backend
