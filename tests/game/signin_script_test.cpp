// The script's `signin yes|no` reaches the local game service: the leaderboard button of the
// QR panel opens the leaderboard only while the player is signed in.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/desktop/headless_runner.h"
#include "app/desktop/script.h"
#include "share_fixture.h"

namespace {

std::string runScript(app::GameSession& session, const std::string& text) {
    const app::script::Parsed parsed = app::script::parse(text, "test.script");
    EXPECT_TRUE(parsed.ok()) << parsed.error;
    std::ostringstream out;
    app::HeadlessRunner runner(session, out, "test.script");
    const app::ScriptOutcome outcome = runner.run(parsed.commands);
    EXPECT_EQ(outcome.end, app::ScriptOutcome::End::Quit) << outcome.error;
    return out.str();
}

TEST(SignInScriptTest, SignInCommandSwitchesTheLocalPlayer) {
    auto session = share_test::startSession();
    const std::string openLeaderboard =
        "tap Share\nwait 1\ntap QR/Card/Rank\nframes 1\ndump Leaderboard\n";
    EXPECT_NE(
        runScript(*session, "signin no\n" + openLeaderboard).find("element Leaderboard hidden"),
        std::string::npos);
    EXPECT_FALSE(session->gameService().isSignedIn());
    EXPECT_NE(runScript(*session, "signin yes\ntap QR\nframes 1\n" + openLeaderboard)
                  .find("element Leaderboard shown"),
              std::string::npos);
    EXPECT_TRUE(session->gameService().isSignedIn());
}

}  // namespace
