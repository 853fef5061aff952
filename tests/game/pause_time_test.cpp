// Time across the application's pauses: while paused no game time passes, the resume adds the
// wall-clock time away once, a long gap between frames counts as a pause, a cooldown started
// during a pause starts at its use, and the cooldown clocks add up over an hour of frames.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "item_session_fixture.h"

namespace {

using namespace item_test;

constexpr const char* kClearATime = "Buttons/ClearA/Disabled/Time";

// Three "A" to clear; both items usable (level 0), so a tap on clear-A starts a 15-minute
// cooldown.
Stored gameWithAToClear() {
    return itemGame({{0, 5}, {2, 1}, {4, 2}, {9, 1}, {12, 3}, {17, 1}, {21, 2}}, 0);
}

struct PauseCase {
    const char* name;
    std::function<void(app::GameSession&)> steps;
    const char* remaining;       // the clear-A time text one frame after the steps
    std::int32_t pausedAtSince;  // "clearATimeGo" as seconds after the use
};

TEST(PauseTime, TheTimeAwayCountsOnceFromTheResumeOnly) {
    const PauseCase cases[] = {
        {"pause and resume between two frames",
         [](app::GameSession& s) {
             s.pause();
             s.resume();
         },
         "14'59\"", 0},
        {"frames while paused move only the wall clock",
         [](app::GameSession& s) {
             s.pause();
             s.frames(600);  // 20 s
             s.resume();
         },
         "14'39\"", 0},
        {"a clock step while paused",
         [](app::GameSession& s) {
             s.pause();
             s.moveClock(600);
             s.resume();
         },
         "4'59\"", 0},
        {"frames and a clock step while paused",
         [](app::GameSession& s) {
             s.pause();
             s.frames(300);  // 10 s
             s.moveClock(290);
             s.resume();
         },
         "9'59\"", 0},
        {"a gap of five seconds between frames is a pause from the last frame",
         [](app::GameSession& s) {
             s.frames(60);  // 2 s
             s.frame(5);
         },
         "14'52\"", 2},
    };
    for (const PauseCase& c : cases) {
        SCOPED_TRACE(c.name);
        Play play(gameWithAToClear());
        play.tap("Buttons/ClearA");
        ASSERT_EQ(play.game().clearATimes, 1);
        const std::int32_t usedAt = play.game().startTime;
        EXPECT_EQ(play.textAt(kClearATime), "14'59\"");

        c.steps(play.s);
        EXPECT_FALSE(play.clearA().isGoHome);
        EXPECT_FALSE(play.swap().isGoHome);
        EXPECT_EQ(play.stored("clearATimeGo"), usedAt + c.pausedAtSince);
        EXPECT_EQ(play.writesOf("clearATimeGo"), 1);
        play.s.frames(1);
        EXPECT_EQ(play.textAt(kClearATime), c.remaining);
        EXPECT_TRUE(play.shown("Buttons/ClearA/Disabled"));
    }
}

TEST(PauseTime, ATapWhilePausedArrivesAfterTheResume) {
    Play play(gameWithAToClear());
    play.s.pause();
    play.tap("Buttons/ClearA");  // and a frame, which steps nothing while paused
    play.s.frames(600);
    play.s.moveClock(600);
    EXPECT_EQ(play.game().clearATimes, 0) << "the tap waits for the resume";
    EXPECT_EQ(play.s.count("cue clear"), 0);

    play.s.resume();
    play.s.frames(1);
    EXPECT_EQ(play.game().clearATimes, 1);
    EXPECT_EQ(play.textAt(kClearATime), "14'59\"") << "the pause ended before the use";
}

// A platform that keeps stepping the scene while the application is paused: a use during the
// pause starts its cooldown at the use, whatever the pause lasted before it.
TEST(PauseTime, AUseDuringAPauseStartsItsCooldownAtTheUse) {
    for (const double before : {0.0, 30.0, 600.0, 3000.0}) {
        SCOPED_TRACE("paused " + std::to_string(before) + " s before the use");
        Play play(gameWithAToClear());
        play.s.scene().notifyPause(true);
        play.s.moveClock(before);
        ASSERT_TRUE(play.s.tap("Buttons/ClearA"));
        play.s.scene().tick(app::GameSession::kFrameTime);
        ASSERT_EQ(play.game().clearATimes, 1);
        EXPECT_EQ(play.stored("clearATimeGo"), play.game().startTime)
            << "the pause counts from the use";
        play.s.moveClock(1);  // paused one more second after the use: that one counts
        play.s.scene().notifyPause(false);
        play.s.frames(1);
        EXPECT_TRUE(play.shown("Buttons/ClearA/Disabled"));
        EXPECT_EQ(play.textAt(kClearATime), "14'58\"");
    }
}

TEST(PauseTime, AnHourLongCooldownEndsWithinOneFrameOfAnHour) {
    Stored stored = gameWithAToClear();
    stored["clearATimes"] = 2;
    stored["startTime"] = board_test::kNow - 100000;  // the last cooldown ended long ago
    Play play(stored);
    play.tap("Buttons/ClearA");
    ASSERT_EQ(play.game().clearATimes, 3);
    int frames = 1;  // the frame of the use counts
    while (!play.shown("Buttons/ClearA/Usable") && frames < 110'000) {
        play.s.frames(1);
        ++frames;
    }
    EXPECT_NEAR(frames * app::GameSession::kFrameTime, 3600.0, app::GameSession::kFrameTime);
}

}  // namespace
