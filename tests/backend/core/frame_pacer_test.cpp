// The frame pacer on a fake clock: a platform ticks it (a display's refreshes, or a loop that
// sleeps until the pacer's wake time), a fake game rests between its changes, and the test
// checks that the game's time follows the real time, that every change the game scheduled
// shows on time, that rests really rest, and that only a gap the pacer did not choose is a
// pause.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "backend/core/frame_pacer.h"
#include "backend/running_game.h"

namespace backend {
namespace {

constexpr double kNever = std::numeric_limits<double>::infinity();
constexpr double kPeriod = 1.0 / 30;

// A stretch of the game's own time in which it does not change; it changes in every frame
// elsewhere. An endless one ends when input comes.
struct Quiet {
    double start;
    double length;
};

// A game as the backends see it. Like the session, a frame longer than kLongestFrame counts
// no game time (a pause over the gap).
class FakeGame {
public:
    explicit FakeGame(std::vector<Quiet> quiet) : quiet_(std::move(quiet)) {}

    double secondsUntilChange() const {
        const Quiet* now = quietNow();
        return now ? now->start + now->length - time_ : 0;
    }
    void owedFrames(long count, double period) {
        for (long i = 0; i < count; ++i)
            step(static_cast<float>(period));
    }
    void shownFrame(float seconds, double realNow) {
        // A frame inside a quiet stretch that ends more than a period after the frame is one
        // the platform could have slept through.
        const Quiet* quiet = quietNow();
        if (quiet && quiet->start + quiet->length - time_ > seconds + kPeriod) ++wastedFrames;
        if (seconds <= RunningGame::kLongestFrame) longestFrame = std::max(longestFrame, seconds);
        step(seconds);
        for (const Quiet& q : quiet_) {
            const double change = q.start + q.length;
            if (std::isfinite(change) && change <= time_ + 1e-9 && !shownAt_.count(change))
                shownAt_[change] = realNow;
        }
    }
    // Input ends an endless rest: the game changes again.
    void input() {
        for (Quiet& q : quiet_) {
            if (std::isinf(q.length) && time_ >= q.start) q.length = time_ - q.start;
        }
    }

    double time() const { return time_; }
    // The real time of the first shown frame at or after the change at `gameTime`.
    double shownAt(double gameTime) const {
        const auto found = shownAt_.find(gameTime);
        return found == shownAt_.end() ? kNever : found->second;
    }

    int wastedFrames = 0;
    int longFrames = 0;
    float longestFrame = 0;  // of the frames that are not a pause

private:
    const Quiet* quietNow() const {
        for (const Quiet& q : quiet_) {
            if (time_ >= q.start - 1e-9 && time_ < q.start + q.length - 1e-9) return &q;
        }
        return nullptr;
    }
    void step(float seconds) {
        if (seconds > RunningGame::kLongestFrame) {
            ++longFrames;
            return;
        }
        time_ += seconds;
    }

    std::vector<Quiet> quiet_;
    double time_ = 0;
    std::map<double, double> shownAt_;
};

// How the platform ticks: a display's refresh (requestAnimationFrame), every `dropEvery`th
// refresh missing or with irregular gaps of 5 to 30 ms; or a loop that sleeps until the
// pacer's wake time in whole milliseconds and wakes a little late (the window).
struct Platform {
    enum class Kind { Display, Sleeper } kind = Kind::Display;
    int dropEvery = 0;
    bool irregular = false;
};

// A stretch of real time the game is away: paused (the backend is told) or suspended (the
// clock jumps and nobody is told).
struct Away {
    double start;
    double end;
    bool paused;
};

struct PacerCase {
    std::string name;
    Platform platform;
    std::vector<Quiet> quiet;
    std::vector<double> inputs;  // real times of taps
    std::vector<Away> away;
    double runFor;       // real seconds
    double gameSeconds;  // the game's time at the end
    int pauses;          // frames over kLongestFrame (a suspend the pacer did not choose)
    // The real time each finite quiet stretch's change shows at, in order, within a frame.
    std::vector<double> changesShownAt;
};

// The ticks and the events (taps, pause and resume) in real time order, as a backend runs them.
class Harness {
public:
    explicit Harness(const PacerCase& c) : case_(c), game_(c.quiet) {}

    FakeGame& run() {
        double nextTick = 0;
        for (;;) {
            const double event = nextEventAfter(done_);
            if (event < nextTick) {
                if (event > case_.runFor) break;
                eventsUntil(event);
                // Input wakes a sleeping loop, which then ticks at once.
                if (case_.platform.kind == Platform::Kind::Sleeper) nextTick = event;
                continue;
            }
            if (nextTick > case_.runFor) break;
            if (!paused_) tickAt(nextTick);
            nextTick = tickAfter(nextTick);
        }
        return game_;
    }

private:
    void tickAt(double now) {
        pacer_.setFrameRate(30);
        const FramePacer::Tick tick = pacer_.tick(now);
        game_.owedFrames(tick.owedFrames, pacer_.period());
        if (!tick.runFrame) return;
        game_.shownFrame(tick.frameSeconds, now);
        pacer_.planRest(game_.secondsUntilChange());
    }

    // Taps, pauses and resumes up to `now`, each at its own time.
    void eventsUntil(double now) {
        for (;;) {
            const double at = nextEventAfter(done_);
            if (at > now) return;
            done_ = at;
            for (double tap : case_.inputs) {
                if (tap == at && !paused_) {
                    game_.owedFrames(pacer_.beforeInput(at), pacer_.period());
                    game_.input();
                }
            }
            for (const Away& away : case_.away) {
                if (!away.paused) continue;
                if (away.start == at) {
                    // A pause is input too: the rest's frames up to it run first.
                    game_.owedFrames(pacer_.beforeInput(at), pacer_.period());
                    paused_ = true;
                } else if (away.end == at) {
                    paused_ = false;
                    pacer_.restart(at);
                }
            }
        }
    }

    // The platform's next tick after the one at `now`; none inside a suspend.
    double tickAfter(double now) {
        double next = now;
        if (case_.platform.kind == Platform::Kind::Sleeper) {
            const double wake = paused_ ? kNever : std::ceil(pacer_.wakeAt() * 1000) / 1000;
            next = std::max(now + 0.0001, wake + 0.0003);
        } else if (case_.platform.irregular) {
            noise_ = noise_ * 1664525u + 1013904223u;
            next += 0.005 + 0.025 * (noise_ >> 8) / static_cast<double>(1u << 24);
        } else {
            do {
                next = static_cast<double>(++refresh_) / 60.0;
            } while (case_.platform.dropEvery && refresh_ % case_.platform.dropEvery == 0);
        }
        for (const Away& away : case_.away) {
            if (!away.paused && next > away.start && next < away.end) next = away.end;
        }
        return next;
    }

    double nextEventAfter(double t) const {
        double soonest = kNever;
        for (double tap : case_.inputs) {
            if (tap > t) soonest = std::min(soonest, tap);
        }
        for (const Away& away : case_.away) {
            if (!away.paused) continue;
            if (away.start > t) soonest = std::min(soonest, away.start);
            if (away.end > t) soonest = std::min(soonest, away.end);
        }
        return soonest;
    }

    const PacerCase& case_;
    FakeGame game_;
    FramePacer pacer_;
    bool paused_ = false;
    double done_ = -1;  // events up to this time have happened
    long refresh_ = 0;
    std::uint32_t noise_ = 12345;
};

const Platform kDisplay{};
const Platform kLateRefreshes{Platform::Kind::Display, 5, false};
const Platform kIrregular{Platform::Kind::Display, 0, true};
const Platform kSleeper{Platform::Kind::Sleeper};

TEST(FramePacer, GameTimeFollowsRealTimeAndEveryChangeShowsOnTime) {
    const std::vector<PacerCase> cases = {
        {"a steady 60 Hz display", kDisplay, {}, {}, {}, 20, 20, 0, {}},
        {"every fifth refresh missed: frames one refresh late",
         kLateRefreshes,
         {},
         {},
         {},
         20,
         20,
         0,
         {}},
        {"irregular refreshes", kIrregular, {}, {}, {}, 20, 20, 0, {}},
        {"a sleeping loop", kSleeper, {}, {}, {}, 20, 20, 0, {}},
        {"rests of 0.5 s", kDisplay, {{1, 0.5}, {3, 0.5}}, {}, {}, 5, 5, 0, {1.5, 3.5}},
        {"a rest of 9 s", kDisplay, {{1, 9}}, {}, {}, 12, 12, 0, {10}},
        {"a rest of 12 s, longer than any cap of owed frames",
         kDisplay,
         {{1, 12}},
         {},
         {},
         15,
         15,
         0,
         {13}},
        {"a rest of 12 s in a sleeping loop", kSleeper, {{1, 12}}, {}, {}, 15, 15, 0, {13}},
        {"a rest of 12 s with irregular refreshes", kIrregular, {{1, 12}}, {}, {}, 15, 15, 0, {13}},
        {"a rest of 10 minutes", kDisplay, {{1, 600}}, {}, {}, 603, 603, 0, {601}},
        {"a rest of 10 minutes in a sleeping loop",
         kSleeper,
         {{1, 600}},
         {},
         {},
         603,
         603,
         0,
         {601}},
        {"a tap in a rest of 12 s", kDisplay, {{1, 12}}, {6}, {}, 15, 15, 0, {13}},
        {"a tap in a rest of 12 s in a sleeping loop",
         kSleeper,
         {{1, 12}},
         {6},
         {},
         15,
         15,
         0,
         {13}},
        {"a rest until input: no time owed, the tap's frame counts one period",
         kDisplay,
         {{1, kNever}},
         {10},
         {},
         15,
         1 + kPeriod + 5,
         0,
         {}},
        {"a real suspend is a pause", kDisplay, {}, {}, {{5, 8, false}}, 20, 17, 1, {}},
        {"a real suspend in a sleeping loop", kSleeper, {}, {}, {{5, 8, false}}, 20, 17, 1, {}},
        {"a suspend through the end of a rest: the rest counts, the rest of the gap is a pause",
         kDisplay,
         {{1, 12}},
         {},
         {{4, 30, false}},
         35,
         18,
         1,
         {30}},
        {"pause and resume", kDisplay, {}, {}, {{5, 9, true}}, 20, 16, 0, {}},
        {"pause and resume in a sleeping loop", kSleeper, {}, {}, {{5, 9, true}}, 20, 16, 0, {}},
        {"a pause in a rest of 12 s", kDisplay, {{1, 12}}, {}, {{5, 9, true}}, 20, 16, 0, {17}},
        {"a pause in a rest of 12 s in a sleeping loop",
         kSleeper,
         {{1, 12}},
         {},
         {{5, 9, true}},
         20,
         16,
         0,
         {17}},
    };
    for (const PacerCase& c : cases) {
        SCOPED_TRACE(c.name);
        Harness harness(c);
        const FakeGame& game = harness.run();
        EXPECT_NEAR(game.time(), c.gameSeconds, 2 * kPeriod);
        EXPECT_EQ(game.longFrames, c.pauses);
        EXPECT_LE(game.longestFrame, 2.5 * kPeriod) << "only a suspend makes a long frame";
        std::size_t index = 0;
        for (const Quiet& q : c.quiet) {
            if (!std::isfinite(q.length)) continue;
            ASSERT_LT(index, c.changesShownAt.size());
            // The first frame counts one period: the game runs that much ahead of the clock.
            EXPECT_NEAR(game.shownAt(q.start + q.length), c.changesShownAt[index],
                        kPeriod + FramePacer::kEarlySeconds)
                << "the change at " << q.start + q.length;
            ++index;
        }
        EXPECT_LE(game.wastedFrames, static_cast<int>(c.inputs.size() + 1))
            << "frames ran in a rest";
    }
}

TEST(FramePacer, TellsTheLoopWhenToWake) {
    FramePacer pacer(30);
    pacer.restart(10);
    EXPECT_TRUE(pacer.tick(10).runFrame);
    pacer.planRest(0);
    EXPECT_FALSE(pacer.resting());
    EXPECT_NEAR(pacer.wakeAt(), 10 + kPeriod, 1e-9);
    EXPECT_FALSE(pacer.tick(10.01).runFrame) << "not due yet";
    const FramePacer::Tick next = pacer.tick(10 + kPeriod);
    EXPECT_TRUE(next.runFrame);
    pacer.planRest(2);
    EXPECT_TRUE(pacer.resting());
    EXPECT_NEAR(pacer.wakeAt(), 12 + kPeriod, 1e-9);
    pacer.planRest(kNever);
    EXPECT_EQ(pacer.wakeAt(), kNever);
    EXPECT_EQ(pacer.beforeInput(50), 0) << "a rest until input owes nothing";
    const FramePacer::Tick afterInput = pacer.tick(50.001);
    EXPECT_TRUE(afterInput.runFrame);
    EXPECT_NEAR(afterInput.frameSeconds, kPeriod + 0.001, 1e-6);
}

}  // namespace
}  // namespace backend
