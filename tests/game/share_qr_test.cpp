// The share button, its QR panel, and the plain leaderboard and rating buttons on that panel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/CommonCode/tween.h"
#include "game/screens/share_qr.h"
#include "share_fixture.h"

namespace {

using share_test::element;
using share_test::game;
using share_test::shown;
using share_test::startSession;
using share_test::textAt;

// Drives whole game sessions through the share button and the panel that takes its place, and
// reads the outcome from the scene, the trace and the game object. A tap on the button sets
// shareBtnCliked and lets QRTime run; at 0.7 the panel replaces the button, and a tap on the panel
// brings the button back and starts the time from 0. Tests that count cues call clearTrace first,
// so that earlier taps do not count. The tween fetched here shows whether a second tap restarted
// the press.
CommonCode::Tween& pressOf(app::GameSession& session) {
    auto* share = element(session, "Share").getComponent<ShareQR>();
    EXPECT_NE(share, nullptr);
    return *share->_tweenScale;
}

TEST(ShareQRTest, ShareButtonShowsOnceTheTutorialIsFinished) {
    auto finished = startSession();
    EXPECT_TRUE(shown(*finished, "Share"));
    EXPECT_FALSE(shown(*finished, "QR"));
    // The addresses are compared, so the game must hold this very element. game() takes no
    // session, which is why it is read before the second session of this test exists.
    EXPECT_EQ(game().shareQR, &element(*finished, "Share"));

    app::SessionOptions firstRun;  // an empty store: the tutorial runs
    app::GameSession tutorial(std::move(firstRun));
    tutorial.frames(2);
    EXPECT_FALSE(shown(tutorial, "Share"));
}

TEST(ShareQRTest, SecondTapBeforeThePanelPlaysNothing) {
    auto session = startSession();
    session->clearTrace();
    session->tap("Share");
    session->frames(3);
    EXPECT_EQ(session->traceLines("cue "), std::vector<std::string>{"cue button"});
    EXPECT_TRUE(game().shareBtnCliked);
    // A copy taken before the second tap. A press that started again would fall back towards 0 and
    // fail the last check of this test.
    const float pressed = pressOf(*session)._timeStamp;
    EXPECT_GT(pressed, 0);

    session->tap("Share");
    session->frames(1);
    // The trace has not been cleared since the first tap, so the one line is that tap's cue and
    // the second added none.
    EXPECT_EQ(session->traceLines("cue ").size(), 1u);
    // The press animation runs on instead of starting again.
    EXPECT_GT(pressOf(*session)._timeStamp, pressed);
}

TEST(ShareQRTest, PanelShowsInTheFirstFrameWithQRTimeAtLeastSevenTenths) {
    auto session = startSession();
    // Driven directly, with the share flag off so that nothing else moves the time.
    game().QRTime = 0.69f;
    session->frames(1);
    EXPECT_FALSE(shown(*session, "QR"));
    EXPECT_TRUE(shown(*session, "Share"));
    game().QRTime = 0.7f;
    session->frames(1);
    EXPECT_TRUE(shown(*session, "QR"));
    EXPECT_FALSE(shown(*session, "Share"));
}

TEST(ShareQRTest, TapSwapsTheButtonForThePanelAfterSevenTenths) {
    auto session = startSession();
    session->tap("Share");
    int frames = 0;
    // The limit of 60 ends the loop if the panel never appears; the check after it then fails
    // instead of the test hanging.
    while (!shown(*session, "QR") && frames < 60) {
        session->frames(1);
        ++frames;
        // Never early, never late: shown exactly from the first frame that reaches 0.7 s.
        EXPECT_EQ(shown(*session, "QR"), game().QRTime >= ShareQR::kQRDelay) << frames;
    }
    EXPECT_TRUE(shown(*session, "QR"));
    EXPECT_FALSE(shown(*session, "Share"));
    // Reaching 0.7 s in 21 frames means steps of about 1/30 s. One more frame is allowed, since
    // the frame after a tap may count nothing yet.
    EXPECT_GE(frames, 21);
    EXPECT_LE(frames, 22);
}

TEST(ShareQRTest, TappingThePanelBringsTheButtonBack) {
    auto session = startSession();
    session->tap("Share");
    // One second is longer than the 0.7 s delay, so the panel is up by then. The test stops at the
    // next line if it is not, because the tap on it would prove nothing.
    session->wait(1);
    ASSERT_TRUE(shown(*session, "QR"));
    session->clearTrace();
    session->tap("QR");
    session->frames(1);
    EXPECT_FALSE(shown(*session, "QR"));
    EXPECT_TRUE(shown(*session, "Share"));
    EXPECT_FALSE(game().shareBtnCliked);
    EXPECT_EQ(session->traceLines("cue "), std::vector<std::string>{"cue button"});
    // The time starts from 0 again (the frame after the tap may have counted nothing yet).
    EXPECT_LT(game().QRTime, 0.05f);

    // The whole cycle works again.
    session->tap("Share");
    session->wait(1);
    EXPECT_TRUE(shown(*session, "QR"));
}

TEST(ShareQRTest, PanelCoversTheBoard) {
    auto session = startSession();
    session->tap("Share");
    session->wait(1);
    session->clearTrace();
    session->tapCell(6);  // an empty cell: a tap that reached it would play or store something
    session->frames(1);
    EXPECT_FALSE(shown(*session, "QR"));
    EXPECT_EQ(session->traceLines("cue "), std::vector<std::string>{"cue button"});
    // The trace covers the closing of the panel too, so this also shows that closing it stores
    // nothing.
    EXPECT_TRUE(session->traceLines("store ").empty());
}

struct Labels {
    const char* language;
    const char* share;
    const char* getIt;
};

TEST(ShareQRTest, LabelsFollowTheLanguageAndEnglishKeepsTheScenesText) {
    const Labels cases[] = {
        {"English", "Share", "Scan to download this game"},
        {"ChineseSimplified", "朋友要下载", "扫码下载此游戏"},
        {"ChineseTraditional", "朋友想要下載", "掃碼下載此遊戲"},
        {"Japanese", "友達に推薦して", "QRコードを読み取る。"},
        {"Korean", "Share", "Scan to download this game"},
    };
    // Korean stands for a language without texts of its own: it must show the same words as
    // English, which come from the scene and not from a translation.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        auto session = startSession({.language = c.language});
        EXPECT_EQ(textAt(*session, "Share/Label"), c.share);
        session->tap("Share");
        session->wait(1);
        EXPECT_EQ(textAt(*session, "QR/Card/GetIt"), c.getIt);
    }
}

TEST(ShareQRTest, PanelRateButtonOpensTheRatingPageAndGoesAway) {
    scene::SceneOptions options;
    options.rateUrl = "https://store.example.com/app?id=lexifuse&review=1";
    auto session = startSession({.sceneOptions = options});
    session->tap("Share");
    session->wait(1);
    session->clearTrace();
    session->tap("QR/Card/Rate");
    session->frames(1);
    EXPECT_EQ(session->traceLines("url "),
              std::vector<std::string>{"url https://store.example.com/app?id=lexifuse&review=1"});
    EXPECT_EQ(session->traceLines("cue "), std::vector<std::string>{"cue button"});
    EXPECT_FALSE(shown(*session, "QR/Card/Rate"));
    EXPECT_TRUE(shown(*session, "QR"));  // the tap went to the button, not the panel
}

TEST(ShareQRTest, PanelRankButtonOpensTheLeaderboardOnlyWhenSignedIn) {
    for (bool signedIn : {false, true}) {
        SCOPED_TRACE(signedIn);
        auto session = startSession({.signedIn = signedIn});
        session->tap("Share");
        session->wait(1);
        session->clearTrace();
        session->tap("QR/Card/Rank");
        session->frames(1);
        // The cue sounds whether or not the player is signed in. Only the opening of the
        // leaderboard depends on it, so a signed-out player still hears the tap.
        EXPECT_EQ(session->traceLines("cue "), std::vector<std::string>{"cue button"});
        EXPECT_EQ(shown(*session, "Leaderboard"), signedIn);
        EXPECT_TRUE(shown(*session, "QR"));
        // Closing the leaderboard leaves the QR panel where it was.
        if (signedIn) {
            session->tap("Leaderboard");
            session->frames(1);
            EXPECT_FALSE(shown(*session, "Leaderboard"));
            EXPECT_TRUE(shown(*session, "QR"));
        }
    }
}

TEST(ShareQRTest, SparkleFlipsWhileTheButtonIsShown) {
    auto session = startSession();
    auto* sparkle = element(*session, "Share/Sparkle").getComponent<engine::Image>();
    ASSERT_NE(sparkle, nullptr);
    std::vector<std::string> seen;
    for (int i = 0; i < 40; ++i) {
        session->frames(1);
        // Only a change of name is recorded, so the list grows once per flip and not once per
        // frame. 40 frames of 1/30 s last about 1.33 s, which gives some 10 flips at 8 per second.
        // Asking for 8 leaves a margin, yet is more than the four frames can give without looping.
        if (seen.empty() || seen.back() != sparkle->sprite->name) {
            seen.push_back(sparkle->sprite->name);
        }
    }
    EXPECT_GE(seen.size(), 8u);  // four frames at 8 per second, looping
}

}  // namespace
