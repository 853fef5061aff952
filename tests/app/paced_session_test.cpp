// The frame pacer driving a real session on a fake clock, as the window and the page run it:
// with calm motion the game rests for seconds at a time, and what it scheduled still happens
// on time by the real clock (the items hint goes 12 s after it shows); and a machine suspended
// in a rest is a pause from the moment it went to sleep.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/session/game_session.h"
#include "app/session/session_services.h"
#include "backend/core/frame_pacer.h"
#include "backend/headless/scripted_videos.h"
#include "backend/stand_ins/local_game_service.h"
#include "engine/platform/device.h"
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

// A wall clock that the test moves, as a real one moves with the machine.
class FakeClockDevice final : public engine::Device {
public:
    double now = kNow;
    std::string systemLanguage() const override { return "English"; }
    double utcNow() const override { return now; }
    engine::LocalDate localDate() const override { return engine::localDateAt(now); }
    bool openUrl(std::string_view) override { return false; }
};

int countdownSeconds(app::GameSession& session) {
    const std::string text = support::textAt(session, "Buttons/ClearA/Disabled/Time");
    const std::size_t minutes = text.find('\'');
    EXPECT_NE(minutes, std::string::npos) << text;
    return std::stoi(text.substr(0, minutes)) * 60 + std::stoi(text.substr(minutes + 1));
}

TEST(PacedSession, AMachineSuspendedInARestIsAPauseFromTheSuspend) {
    FakeClockDevice device;
    backend::ScriptedFirstVideo firstVideo;
    backend::ScriptedSecondVideo secondVideo;
    backend::LocalGameService gameService;
    app::SessionServices services{.device = device,
                                  .firstVideo = firstVideo,
                                  .secondVideo = secondVideo,
                                  .gameService = gameService,
                                  .pump =
                                      [&] {
                                          firstVideo.pump();
                                          secondVideo.pump();
                                          gameService.pump();
                                      },
                                  .secondsUntilDue = {},
                                  .clockFollowsFrames = false,
                                  .onPause = {}};
    app::SessionOptions options;
    options.stored = support::gameWithItemsCoolingDown(kNow);
    options.stored["calmMotion"] = 1;
    options.stored["itemsHint"] = 1;
    app::GameSession session(std::move(options), services);

    // A 60 Hz display for 5 s; then, in a rest (until the countdown's next second), the
    // machine sleeps for 100 s; then 5 s more.
    backend::FramePacer pacer;
    auto tickAt = [&](double now) {
        device.now = kNow + now;
        const backend::FramePacer::Tick tick = pacer.tick(now);
        for (long i = 0; i < tick.owedFrames; ++i)
            session.frame(static_cast<float>(pacer.period()));
        if (!tick.runFrame) return;
        session.frame(tick.frameSeconds);
        pacer.planRest(session.secondsUntilChange());
    };
    double now = 0;
    for (; now < 5 || !pacer.resting(); now += 1.0 / 60)
        tickAt(now);
    const int before = countdownSeconds(session);
    const double suspendedAt = now;
    now += 100;
    for (; now < suspendedAt + 105; now += 1.0 / 60)
        tickAt(now);
    const int after = countdownSeconds(session);
    EXPECT_NEAR(before - after, 105, 1.5) << "the countdown keeps the wall clock";
    // The suspend was a pause from its start, although the rest's frames ran at its end.
    const std::vector<std::string> wentAway = session.traceLines("store clearATimeGo ");
    ASSERT_FALSE(wentAway.empty());
    const double pausedAt =
        std::stod(wentAway.back().substr(std::string("store clearATimeGo ").size()));
    EXPECT_NEAR(pausedAt, kNow + suspendedAt, 1.5);
}

}  // namespace
