// The animated leaderboard and rating buttons of the game-over panel: their fade and slide,
// and what their taps open.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/graphics.h"
#include "game/CommonCode/tween.h"
#include "game/screens/rank.h"
#include "game/screens/rate.h"
#include "share_fixture.h"
#include "support/saved_games.h"

namespace {

using share_test::element;
using share_test::game;
using share_test::shown;

constexpr int kLastEmptyCell = 6;

std::map<std::string, std::int32_t> oneCellLeft() {
    return support::gameWithOneCellLeft(kLastEmptyCell);
}

// Starts from a board with one empty cell and fills it, so that the game ends by a real step and
// not by a stored flag. The checks inside are EXPECTs because gtest's ASSERTs can't be used in a
// function that returns a value; the session comes back even if they fail.
std::unique_ptr<app::GameSession> sessionAtGameOver(bool signedIn = true,
                                                    scene::SceneOptions sceneOptions = {}) {
    app::SessionOptions options;
    options.stored = oneCellLeft();
    options.signedIn = signedIn;
    options.sceneOptions = std::move(sceneOptions);
    auto session = std::make_unique<app::GameSession>(std::move(options));
    session->frames(3);
    EXPECT_FALSE(shown(*session, "GameOver"));
    // Called directly instead of through a tap, so no button cue or animation of the item bar is
    // needed to end the game.
    game().Next();  // the step that fills the last cell
    session->frames(1);
    EXPECT_TRUE(shown(*session, "GameOver"));
    return session;
}

float alphaOf(app::GameSession& session, std::string_view path) {
    const auto* group = element(session, path).getComponent<engine::CanvasGroup>();
    // -1 is no alpha the tests expect, so a missing CanvasGroup can't pass for a fully faded
    // button.
    return group ? group->alpha : -1;
}

engine::Vec3 placeOf(app::GameSession& session, std::string_view path) {
    return element(session, path).localPosition;
}

// A button's path and the x at which it comes to rest.
struct Button {
    const char* path;
    float x;
};

TEST(RankRateAniTest, ButtonsArriveInTheSecondSecondAndFadeInOnce) {
    const Button buttons[] = {{"GameOver/Rank", -100}, {"GameOver/Rate", 100}};
    auto session = sessionAtGameOver();
    // The other tests move the button through these pointers and read it back by path, which works
    // only if both lead to the same element.
    EXPECT_EQ(game().buttonRank, &element(*session, "GameOver/Rank"));
    EXPECT_EQ(game().buttonRate, &element(*session, "GameOver/Rate"));
    // Each frame until 2.5 s after the panel showed: parked before the second second, in place
    // from its first frame on.
    while (game().overTime < 2.5f) {
        // While the fade runs, after the first second, only the position is checked; the final
        // alpha is checked after the loop. At y both buttons keep -801 throughout, so only x
        // changes.
        for (const auto& b : buttons) {
            SCOPED_TRACE(b.path);
            const engine::Vec3 at = placeOf(*session, b.path);
            if (game().overTime < 1) {
                EXPECT_EQ(at.x, -1000) << game().overTime;
                EXPECT_EQ(alphaOf(*session, b.path), 0) << game().overTime;
            } else {
                EXPECT_EQ(at.x, b.x) << game().overTime;
            }
            EXPECT_EQ(at.y, -801);
        }
        session->frames(1);
    }
    EXPECT_TRUE(game().rankCome);
    EXPECT_TRUE(game().rateCome);
    // Replayed in every frame, the fade would never get past its start.
    EXPECT_FLOAT_EQ(alphaOf(*session, "GameOver/Rank"), 1);
    EXPECT_FLOAT_EQ(alphaOf(*session, "GameOver/Rate"), 1);
}

TEST(RankRateAniTest, NextGameOverFadesAgainOnceTheFlagsAreCleared) {
    auto session = sessionAtGameOver();
    session->wait(2.5f);
    ASSERT_FLOAT_EQ(alphaOf(*session, "GameOver/Rank"), 1);
    // What the restart does for the next game over.
    game().rankCome = false;
    game().rateCome = false;
    game().overTime = 0;
    // Only the leaderboard button is parked again, and only its fade and place are checked below.
    game().buttonRank->localPosition = {-1000, -801, 0};
    session->frames(1);
    // The flag is set and the fade starts in the first frame, while overTime is still under a
    // second; the button itself stays parked until the second one begins.
    EXPECT_TRUE(game().rankCome);
    EXPECT_EQ(alphaOf(*session, "GameOver/Rank"), 0);
    EXPECT_EQ(placeOf(*session, "GameOver/Rank").x, -1000);
    // Together with the frame above this takes overTime past 1 but not to 2, inside the span in
    // which the button is put in place.
    session->wait(1.2f);
    EXPECT_EQ(placeOf(*session, "GameOver/Rank").x, -100);
}

TEST(RankRateAniTest, OutsideTheSecondSecondNothingMovesTheButtons) {
    auto session = sessionAtGameOver();
    // Times that stay on their side of the window whether or not this frame's time is added.
    for (float overTime : {0.5f, 2.0f, 3.0f}) {
        SCOPED_TRACE(overTime);
        // Parked anew for each time, so that a move in one round can't hide in the next.
        game().buttonRank->localPosition = {-1000, -801, 0};
        game().overTime = overTime;
        session->frames(1);
        EXPECT_EQ(placeOf(*session, "GameOver/Rank").x, -1000);
    }
    // The counter-check: the button is still parked from the last round, and a time inside the
    // window moves it in one frame. The stillness above therefore came from the time alone.
    game().overTime = 1.5f;
    session->frames(1);
    EXPECT_EQ(placeOf(*session, "GameOver/Rank").x, -100);
}

TEST(RankRateAniTest, RateOpensTheRatingPage) {
    scene::SceneOptions options;
    options.rateUrl = "https://store.example.com/details?id=org.lexifuse";
    auto session = sessionAtGameOver(true, options);
    // By now the buttons have arrived and can be tapped; the trace is then cleared so that it
    // holds only what the tap causes.
    session->wait(2);
    session->clearTrace();
    session->tap("GameOver/Rate");
    session->frames(1);
    // Comparing the whole list also shows that one tap opens the page once, not twice.
    EXPECT_EQ(session->traceLines("url "),
              std::vector<std::string>{"url https://store.example.com/details?id=org.lexifuse"});
    EXPECT_EQ(session->traceLines("cue "), std::vector<std::string>{"cue button"});
    auto* rate = element(*session, "GameOver/Rate").getComponent<RateAni>();
    ASSERT_NE(rate, nullptr);
    EXPECT_TRUE(rate->_tweenScale->enabled());  // the press animation plays
    EXPECT_TRUE(shown(*session, "GameOver/Rate"));
}

TEST(RankRateAniTest, RankOpensTheLeaderboardOnlyWhenSignedIn) {
    for (bool signedIn : {false, true}) {
        SCOPED_TRACE(signedIn);
        auto session = sessionAtGameOver(signedIn);
        session->wait(2);
        session->clearTrace();
        session->tap("GameOver/Rank");
        session->frames(1);
        // The cue sounds whether or not the player is signed in; only the leaderboard depends on
        // it.
        EXPECT_EQ(session->traceLines("cue "), std::vector<std::string>{"cue button"});
        EXPECT_EQ(shown(*session, "Leaderboard"), signedIn);
        // A refused tap leaves no log line either.
        EXPECT_TRUE(session->traceLines("log ").empty());
        if (signedIn) {
            // The best score after the game over, on top of the game-over panel.
            EXPECT_EQ(share_test::textAt(*session, "Leaderboard/Card/Entry"),
                      "1.   You   " + std::to_string(game().bestScore));
            // A tap on the leaderboard closes it, and the game-over panel must still be there
            // beneath.
            session->tap("Leaderboard");
            session->frames(1);
            EXPECT_FALSE(shown(*session, "Leaderboard"));
            EXPECT_TRUE(shown(*session, "GameOver"));
        }
    }
}

}  // namespace
