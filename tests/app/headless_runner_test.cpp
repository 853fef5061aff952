/*
 * Feeds short script texts through the parser and the headless runner into a real session, then
 * checks the frame count, the clicks received, the printed output and how the script ended. Each
 * call of the run helper makes a new runner, but the session, the output stream and the click
 * record last for the whole test. A second script therefore goes on from the frame where the first
 * one stopped.
 */
#include "app/desktop/headless_runner.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/desktop/script.h"
#include "app/session/game_session.h"
#include "engine/ui/graphics.h"
#include "engine/ui/pointer.h"

namespace {

using app::ScriptOutcome;

// A session with a tap probe on top of the whole scene: a button at (400, 0) that records the
// frame of every click it gets.
class RunnerTest : public ::testing::Test {
protected:
    RunnerTest() : session_(options()) {
        engine::Element& probe = session_.scene().createElement("Probe");
        probe.localPosition = {400, 0, 5};
        probe.size = {40, 40};
        probe.addComponent<engine::Image>();
        probe.addComponent<engine::Button>().onClick.push_back(
            [this] { clickFrames_.push_back(session_.scene().clock().frameCount()); });
    }

    // Static because the constructor calls it to build session_, before the other members exist.
    static app::SessionOptions options() {
        app::SessionOptions o;
        o.stored = {{"teached", 1}, {"version", 1}};
        return o;
    }

    // A parse error is reported without stopping, so the commands that were parsed still run.
    ScriptOutcome run(std::string_view text) {
        const app::script::Parsed parsed = app::script::parse(text, "s.txt");
        EXPECT_TRUE(parsed.ok()) << parsed.error;
        app::HeadlessRunner runner(session_, out_, "s.txt");
        return runner.run(parsed.commands);
    }
    long frame() { return session_.scene().clock().frameCount(); }

    app::GameSession session_;
    std::ostringstream out_;
    std::vector<long> clickFrames_;
};

TEST_F(RunnerTest, TapsBetweenTwoRunsOfFramesArriveTogetherInTheNextFrame) {
    // Frame 1 runs before any tap. The next three inputs wait and arrive together in frame 2, and
    // the fourth arrives in frame 3, the first of the last two.
    const ScriptOutcome outcome =
        run("frames 1\ntap Probe\ntap Probe\nclick 400 0\nframes 1\ntap Probe\nframes 2\n"
            "click 400 0\n");
    EXPECT_EQ(outcome.end, ScriptOutcome::End::Quit);
    EXPECT_EQ(frame(), 4);
    // The last click is queued after the last frame: the script ended before it arrived.
    EXPECT_EQ(clickFrames_, (std::vector<long>{2, 2, 2, 3}));
}

TEST_F(RunnerTest, WaitRunsFramesForThatMuchFrameTime) {
    // A frame lasts 1/30 s here, so 1 s is 30 frames and 0.1 s adds 3.
    run("wait 1\n");
    EXPECT_EQ(frame(), 30);
    run("wait 0.1\n");
    EXPECT_EQ(frame(), 33);
}

TEST_F(RunnerTest, SettingsTakeEffectAtOnceWithoutRunningFrames) {
    const double before = session_.device().utcNow();
    // Clock steps are relative and add up: 3600 - 600 = 3000 seconds.
    run("frames 0\nclock 3600\nclock -600\nads first ready\nsignin no\n");
    EXPECT_EQ(frame(), 0);
    EXPECT_DOUBLE_EQ(session_.device().utcNow(), before + 3000);
    EXPECT_TRUE(session_.firstVideo().isReady("any"));
    EXPECT_FALSE(session_.signedIn());
    run("ads first none\nsignin yes\n");
    EXPECT_FALSE(session_.firstVideo().isReady("any"));
    EXPECT_TRUE(session_.signedIn());
}

TEST_F(RunnerTest, DumpPrintsTheSceneAsItIsAtThatPointOfTheScript) {
    run("frames 1\ndump Probe\n");
    EXPECT_EQ(out_.str(), "element Probe shown at 400 0\n");
}

TEST_F(RunnerTest, AMissingElementStopsTheScriptWithItsLine) {
    struct Case {
        std::string_view script;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"frames 1\n\ntap Board/Cell99\nframes 5\n", "s.txt:3: no element at 'Board/Cell99'"},
        {"frames 1\ndump Nothing/Here\nframes 5\n", "s.txt:2: no element at 'Nothing/Here'"},
    };
    for (const Case& c : cases) {
        // Read again for each case, since the frames of the earlier case stay counted.
        const long start = frame();
        const ScriptOutcome outcome = run(c.script);
        EXPECT_EQ(outcome.end, ScriptOutcome::End::Failed);
        EXPECT_EQ(outcome.error, c.error);
        EXPECT_EQ(frame(), start + 1) << "nothing after the bad line ran";
    }
    EXPECT_EQ(out_.str(), "");
}

TEST_F(RunnerTest, KillAndQuitEndTheScriptThere) {
    EXPECT_EQ(run("frames 1\nkill\nframes 5\ndump Probe\n").end, ScriptOutcome::End::Kill);
    EXPECT_EQ(frame(), 1);
    // Quit is also the outcome of a script that simply runs out of commands.
    EXPECT_EQ(run("frames 1\nquit\nframes 5\n").end, ScriptOutcome::End::Quit);
    EXPECT_EQ(frame(), 2);
    EXPECT_EQ(out_.str(), "");
}

}  // namespace
