// The frame pacer driving a real session on a fake clock, as the window and the page run it:
// with calm motion the game rests for seconds at a time, and what it scheduled still happens
// on time by the real clock (the items hint goes 12 s after it shows).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "app/session/game_session.h"
#include "backend/core/frame_pacer.h"
#include "support/saved_games.h"
#include "support/session_lookup.h"

namespace {

constexpr double kPeriod = 1.0 / 30;
constexpr std::int32_t kNow = 1'800'000'000;

// A game after the tutorial whose items hint has not been shown yet, its cooldowns long over.
app::SessionOptions hintGame(bool calmMotion) {
    app::SessionOptions options;
    options.nowEpoch = kNow;
    options.stored = support::gameWithItemsCoolingDown(kNow - 100'000);
    options.stored["calmMotion"] = calmMotion ? 1 : 0;
    return options;
}

struct PacedRun {
    double hintShownAt = -1;
    double hintGoneAt = -1;
    double longestRest = 0;
    long framesShown = 0;
};

// Ticks the pacer like a 60 Hz display (every refresh) or like the window (at its wake time,
// in whole milliseconds and a little late) for `seconds` of real time.
PacedRun runPaced(app::GameSession& session, bool display, double seconds) {
    backend::FramePacer pacer;
    PacedRun run;
    long refresh = 0;
    for (double now = 0; now <= seconds;) {
        const backend::FramePacer::Tick tick = pacer.tick(now);
        for (long i = 0; i < tick.owedFrames; ++i)
            session.frame(static_cast<float>(pacer.period()));
        if (tick.runFrame) {
            session.frame(tick.frameSeconds);
            ++run.framesShown;
            const double rest = session.secondsUntilChange();
            if (std::isfinite(rest)) run.longestRest = std::max(run.longestRest, rest);
            pacer.planRest(rest);
            const bool shown = support::shown(session, "ItemsHint");
            if (shown && run.hintShownAt < 0) run.hintShownAt = now;
            if (!shown && run.hintShownAt >= 0 && run.hintGoneAt < 0) run.hintGoneAt = now;
        }
        if (display) {
            now = static_cast<double>(++refresh) / 60;
        } else {
            const double wake = std::ceil(pacer.wakeAt() * 1000) / 1000 + 0.0003;
            if (!std::isfinite(wake)) break;
            now = std::max(now + 0.0001, wake);
        }
    }
    return run;
}

struct HintCase {
    const char* name;
    bool calmMotion;
    bool display;
};

TEST(PacedSession, TheItemsHintGoesTwelveSecondsAfterItShowsByTheRealClock) {
    const HintCase cases[] = {
        {"calm motion, a 60 Hz display", true, true},
        {"calm motion, the window's sleeping loop", true, false},
        {"full motion, a 60 Hz display", false, true},
        {"full motion, the window's sleeping loop", false, false},
    };
    for (const HintCase& c : cases) {
        SCOPED_TRACE(c.name);
        app::GameSession session(hintGame(c.calmMotion));
        const PacedRun run = runPaced(session, c.display, 20);
        ASSERT_GE(run.hintShownAt, 0) << "the hint shows in the first game after the tutorial";
        ASSERT_GE(run.hintGoneAt, 0) << "and goes";
        EXPECT_NEAR(run.hintGoneAt - run.hintShownAt, 12.0, 1.5 * kPeriod);
        if (c.calmMotion) {
            // The game really rested: few frames were shown, over rests of seconds.
            EXPECT_GT(run.longestRest, 3.0);
            EXPECT_LT(run.framesShown, 20 * 30 / 4);
        }
    }
}

}  // namespace
