// The game service wrapper (sign-in retries, reports, the two screens) over the local game
// service, in a running session.
#include <gtest/gtest.h>

#include <string>

#include "game/services/gcm.h"
#include "share_fixture.h"

namespace {

using share_test::element;
using share_test::shown;
using share_test::startSession;
using share_test::textAt;

// The tests count log lines by this text, capitalised "True" and "False" included, so rewording
// the wrapper's log message means changing these constants too.
const std::string kSignInFailed = "log info *** HandleAuthenticated: success = False";
const std::string kSignInOk = "log info *** HandleAuthenticated: success = True";

TEST(GameServiceTest, NothingInTheGameSignsInOrReports) {
    auto session = startSession();
    session->wait(2);
    // Starting a session and letting it run must leave both counters at zero; the other tests rely
    // on this when they compare totals.
    EXPECT_EQ(session->gameService().authenticateCount(), 0);
    EXPECT_EQ(session->gameService().reportCount(), 0);
    // Sign-in and report answers share this prefix, so one check covers them all.
    EXPECT_TRUE(session->traceLines("log info ***").empty());
}

TEST(GameServiceTest, FailedSignInRetriesThreeTimesThenStops) {
    auto session = startSession({.signedIn = false});
    GCM::init();
    // The answer never comes inside the call.
    EXPECT_EQ(session->count(kSignInFailed), 0);
    // One attempt is answered per frame, so four frames would do; the surplus shows that no fifth
    // attempt follows.
    session->frames(10);
    // The first attempt plus three retries gives four failures.
    EXPECT_EQ(session->count(kSignInFailed), 4);
    EXPECT_EQ(session->gameService().authenticateCount(), 4);
    EXPECT_EQ(GCM::_tryTimes, 0);
    EXPECT_FALSE(session->gameService().hasPending());

    // Once the retries have run out, a new init starts a fresh sequence of four attempts.
    GCM::init();
    session->frames(10);
    // The trace is not cleared in between, so the totals add up: 4 + 4 = 8.
    EXPECT_EQ(session->count(kSignInFailed), 8);
    EXPECT_EQ(session->gameService().authenticateCount(), 8);
}

TEST(GameServiceTest, SignInThatSucceedsOnARetryStopsRetrying) {
    auto session = startSession({.signedIn = false});
    GCM::init();
    session->frames(2);  // two failed attempts
    // The state changes between frames, after two failures, so the third attempt is the one that
    // succeeds.
    session->setSignedIn(true);
    session->frames(10);
    EXPECT_EQ(session->count(kSignInFailed), 2);
    EXPECT_EQ(session->count(kSignInOk), 1);
    EXPECT_EQ(session->gameService().authenticateCount(), 3);
    EXPECT_TRUE(GCM::isOk());
    EXPECT_EQ(GCM::getUserId(), "local-player");
    // A success keeps the retries left: a later failing sequence has only those.
    const int left = GCM::_tryTimes;
    // Three retries less the two already spent leaves one; success does not refill the counter.
    EXPECT_EQ(left, 1);
    session->setSignedIn(false);
    GCM::init();
    session->frames(10);
    // Two earlier failures, one for the new call and one for the retry left: 2 + 1 + 1 = 4.
    EXPECT_EQ(session->count(kSignInFailed), 2 + 1 + left);
}

TEST(GameServiceTest, ReportsAreSkippedWhileSignedOut) {
    auto session = startSession({.signedIn = false});
    GCM::sendScore("best", 500);
    GCM::sendProgress("first-merge", 100.0);
    session->frames(5);
    // A zero count at the service shows that the wrapper drops the calls itself instead of passing
    // them on to fail.
    EXPECT_EQ(session->gameService().reportCount(), 0);
    EXPECT_TRUE(session->traceLines("log info *** HandleScoreReported").empty());
    EXPECT_TRUE(session->traceLines("log info *** HandleProgressReported").empty());
    EXPECT_FALSE(GCM::isOk());
    EXPECT_EQ(GCM::getUserId(), "");
}

TEST(GameServiceTest, ReportsAreAnsweredAtTheNextFrame) {
    auto session = startSession();
    GCM::sendScore("best", 500);
    // A lower score is still reported and answered, which is why two score lines are expected, but
    // the best stays 500.
    GCM::sendScore("best", 300);
    GCM::sendProgress("first-merge", 50.0);
    EXPECT_TRUE(session->traceLines("log info ***").empty());
    session->frames(1);
    EXPECT_EQ(session->count("log info *** HandleScoreReported: success = True"), 2);
    EXPECT_EQ(session->count("log info *** HandleProgressReported: success = True"), 1);
    EXPECT_EQ(session->gameService().bestScore("best"), 500);
    EXPECT_EQ(session->gameService().progress("first-merge"), 50.0);

    // Signed out by the time the service answers: the report fails and is only logged.
    GCM::sendScore("best", 900);
    // The send happens while signed in and so gets past the wrapper's check; signing out before
    // the next frame makes the answer itself fail, and the 900 is not kept.
    session->setSignedIn(false);
    session->frames(1);
    EXPECT_EQ(session->count("log info *** HandleScoreReported: success = False"), 1);
    EXPECT_EQ(session->gameService().bestScore("best"), 500);
}

TEST(GameServiceTest, LeaderboardSignedOutShowsNothingAndLogsNothing) {
    auto session = startSession({.signedIn = false});
    // Drops the start-up lines, so the empty trace at the end speaks only for the two calls below.
    session->clearTrace();
    GCM::showLeaderboard();
    GCM::showAchievements();
    session->frames(2);
    EXPECT_FALSE(shown(*session, "Leaderboard"));
    EXPECT_FALSE(shown(*session, "Achievements"));
    EXPECT_TRUE(session->trace().empty());
}

TEST(GameServiceTest, LeaderboardShowsTheBestScoreAboveEverythingAndClosesOnATap) {
    auto session = startSession();
    GCM::showLeaderboard();
    EXPECT_TRUE(shown(*session, "Leaderboard"));
    EXPECT_EQ(textAt(*session, "Leaderboard/Card/Title"), "Leaderboard");
    // The entry is rank, player and score; no score is sent here, so 1234 comes from the session
    // as it was started.
    EXPECT_EQ(textAt(*session, "Leaderboard/Card/Entry"), "1.   You   1234");
    // The panel has to be the last child of the root to lie above everything else.
    EXPECT_EQ(session->scene().root().children().back().get(), &element(*session, "Leaderboard"));

    // A tap on the board lands on the panel, which closes; the board does not see it.
    session->clearTrace();
    session->tapCell(6);
    session->frames(1);
    EXPECT_FALSE(shown(*session, "Leaderboard"));
    // Exactly one cue, the panel's button sound; a board reacting to the same tap could add its
    // own cue or a store write.
    EXPECT_EQ(session->traceLines("cue "), std::vector<std::string>{"cue button"});
    EXPECT_TRUE(session->traceLines("store ").empty());
}

TEST(GameServiceTest, AchievementsPanelSaysThereAreNone) {
    auto session = startSession();
    GCM::showAchievements();
    EXPECT_TRUE(shown(*session, "Achievements"));
    EXPECT_EQ(textAt(*session, "Achievements/Card/Title"), "Achievements");
    EXPECT_EQ(textAt(*session, "Achievements/Card/Entry"), "No achievements yet");
    session->tap("Achievements");
    session->frames(1);
    EXPECT_FALSE(shown(*session, "Achievements"));
}

// The rows below are filled by position, so the field order must match them.
struct PanelTexts {
    const char* language;
    const char* leaderboardTitle;
    const char* entry;
    const char* achievementsTitle;
    const char* none;
    const char* hint;
};

TEST(GameServiceTest, PanelsSpeakTheGamesLanguage) {
    const PanelTexts cases[] = {
        {"English", "Leaderboard", "1.   You   1234", "Achievements", "No achievements yet",
         "Tap to close"},
        {"ChineseSimplified", "排行榜", "1.   你   1234", "成就", "暂无成就", "点击关闭"},
        {"ChineseTraditional", "排行榜", "1.   你   1234", "成就", "暫無成就", "點擊關閉"},
        {"Japanese", "ランキング", "1.   あなた   1234", "実績", "実績はまだありません",
         "タップして閉じる"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        // Each language gets its own session, because the language is given at start.
        auto session = startSession({.language = c.language});
        GCM::showLeaderboard();
        // Both panels are open together and their texts are read without running a frame, so the
        // show calls must fill them in at once.
        GCM::showAchievements();
        EXPECT_EQ(textAt(*session, "Leaderboard/Card/Title"), c.leaderboardTitle);
        EXPECT_EQ(textAt(*session, "Leaderboard/Card/Entry"), c.entry);
        EXPECT_EQ(textAt(*session, "Leaderboard/Card/Hint"), c.hint);
        EXPECT_EQ(textAt(*session, "Achievements/Card/Title"), c.achievementsTitle);
        EXPECT_EQ(textAt(*session, "Achievements/Card/Entry"), c.none);
    }
}

TEST(GameServiceTest, AGoneSceneLeavesTheWrapperUnbound) {
    {
        // The session starts signed in and is destroyed at the end of this block, so the change in
        // isOk comes from the teardown alone.
        auto session = startSession();
        EXPECT_TRUE(GCM::isOk());
    }
    EXPECT_FALSE(GCM::isOk());
    GCM::showLeaderboard();  // must not reach the destroyed service
    // With no service bound, init must return quietly, and the user id falls back to the empty
    // string as it does when signed out.
    GCM::init();
    EXPECT_EQ(GCM::getUserId(), "");
}

}  // namespace
