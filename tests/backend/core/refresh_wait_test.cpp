// How the page's loop waits between ticks, read from the frame pacer's plan: at the next
// display refresh while frames are due, on a timer through a known rest, for input alone
// through an endless rest or a pause; and, on a fake display and timer, that a long rest asks
// for almost no refreshes yet shows its change on time.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "backend/core/frame_pacer.h"
#include "backend/core/refresh_wait.h"

namespace backend {
namespace {

constexpr double kNever = std::numeric_limits<double>::infinity();
using Kind = RefreshWait::Kind;

// A pacer at 30 frames a second that ran one frame at t = 10 s and then planned `rest`.
FramePacer pacerAfterFrame(double rest) {
    FramePacer pacer(30);
    pacer.restart(10.0 - 1.0 / 30);
    EXPECT_TRUE(pacer.tick(10.0).runFrame);
    pacer.planRest(rest);
    return pacer;
}

TEST(RefreshWait, FollowsThePacersPlan) {
    struct Case {
        std::string name;
        double rest;  // planned after the frame at 10 s
        double now;   // when the loop decides
        bool paused;
        Kind kind;
        double seconds;  // of a timer
    };
    const double lead = RefreshWait::kTimerLeadSeconds;
    const std::vector<Case> cases = {
        {"frames due", 0, 10.001, false, Kind::NextRefresh, 0},
        {"a rest too short to take", 0.04, 10.001, false, Kind::NextRefresh, 0},
        {"a known rest", 5, 10.001, false, Kind::Timer, 5 - 0.001 - lead},
        {"a known rest ending within the lead", 5, 15 - lead / 2, false, Kind::NextRefresh, 0},
        {"a known rest already over", 5, 16, false, Kind::NextRefresh, 0},
        {"an endless rest", kNever, 10.001, false, Kind::Input, 0},
        {"paused with frames due", 0, 10.001, true, Kind::Input, 0},
        {"paused in a known rest", 5, 10.001, true, Kind::Input, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FramePacer pacer = pacerAfterFrame(c.rest);
        const RefreshWait wait = refreshWaitAfter(pacer, c.now, c.paused);
        EXPECT_EQ(wait.kind, c.kind);
        EXPECT_NEAR(wait.seconds, c.seconds, 1e-9);
    }
}

TEST(RefreshWait, InputEndsTheWaitAtOnce) {
    for (const double rest : {5.0, kNever}) {
        FramePacer pacer = pacerAfterFrame(rest);
        ASSERT_NE(refreshWaitAfter(pacer, 10.001, false).kind, Kind::NextRefresh);
        pacer.beforeInput(12.0);
        EXPECT_EQ(refreshWaitAfter(pacer, 12.0, false).kind, Kind::NextRefresh) << rest;
    }
}

// A display refreshing 60 times a second, a timer that fires a few milliseconds late, and a
// game that changes at a planned time `change` and then rests for good: the loop asks for a
// few refreshes around the change and none through the rest, and the change shows in the
// first refresh after it is due.
TEST(RefreshWait, ALongRestAsksForAlmostNoRefreshes) {
    constexpr double kRefresh = 1.0 / 60;
    constexpr double kTimerLate = 0.004;
    for (const double change : {0.5, 3.0, 60.0}) {
        SCOPED_TRACE(change);
        FramePacer pacer(30);
        long refresh = 0;
        double shownAt = kNever;
        int refreshes = 0;
        pacer.restart(0);
        for (;;) {
            const double now = static_cast<double>(refresh) * kRefresh;
            ++refreshes;
            const FramePacer::Tick tick = pacer.tick(now);
            if (tick.runFrame) {
                const bool changed = now >= change - FramePacer::kEarlySeconds;
                if (changed && std::isinf(shownAt)) shownAt = now;
                pacer.planRest(changed ? kNever : change - now);
            }
            const RefreshWait wait = refreshWaitAfter(pacer, now, false);
            if (wait.kind == Kind::Input) break;
            // The next refresh, or the first one after the timer fires.
            refresh =
                wait.kind == Kind::Timer
                    ? static_cast<long>(std::floor((now + wait.seconds + kTimerLate) / kRefresh)) +
                          1
                    : refresh + 1;
            ASSERT_LT(refreshes, 1000);
        }
        EXPECT_GE(shownAt, change - FramePacer::kEarlySeconds);
        EXPECT_LE(shownAt, change + kRefresh + 1e-9);
        // The first frame, the timer's lead in refreshes, the change.
        EXPECT_LE(refreshes, 2 + static_cast<int>(RefreshWait::kTimerLeadSeconds / kRefresh) + 2);
    }
}

}  // namespace
}  // namespace backend
