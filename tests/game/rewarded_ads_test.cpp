// The two rewarded-video wrappers over the scripted services: Ads (first service) and
// AdMobMediation (second service), in a bare scene with no other game component.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/session/game_session.h"
#include "backend/headless/scripted_videos.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/platform/device.h"
#include "engine/store/settings_store.h"
#include "game/board/game.h"
#include "game/items/item_clear_a.h"
#include "game/items/item_swap.h"
#include "game/services/ad_mob_mediation.h"
#include "game/services/ads.h"
#include "support/bare_scene.h"
#include "support/saved_games.h"

namespace {

using backend::ScriptedFirstVideo;
using backend::ScriptedSecondVideo;
using engine::VideoResult;

// Collects the debug log as "info TEXT" / "error TEXT".
struct LogLines {
    // The listener captures this object's address, so a LogLines must stay where it was built, and
    // the log must write nothing once it is gone. Both fixtures declare it right after their log,
    // so it is built on a finished log and destroyed before it.
    explicit LogLines(engine::Log& log) {
        log.addListener([this](engine::LogLevel level, std::string_view text) {
            // Anything that is not Info gets the "error " prefix, so an expected line checks the
            // level and the text together.
            lines.push_back((level == engine::LogLevel::Info ? "info " : "error ") +
                            std::string(text));
        });
    }
    std::vector<std::string> lines;
};

// Ads is used through static calls, so its binding outlives a single test. SetUp points it at this
// fixture's video and log, and TearDown takes both away again. Without that the next test would
// start with pointers into a destroyed fixture.
class AdsTest : public testing::Test {
protected:
    void SetUp() override { Ads::bind(&video, &log); }
    void TearDown() override { Ads::bind(nullptr, nullptr); }

    engine::Log log;
    LogLines logged{log};
    ScriptedFirstVideo video;
    int oks = 0;
    int skips = 0;

    void show() {
        // Counters instead of flags: a callback that ran twice shows up as 2, which a bool would
        // hide.
        Ads::showRewardedAd([this] { ++oks; }, [this] { ++skips; });
    }
};

TEST_F(AdsTest, WithoutAReadyVideoNeitherCallbackEverRuns) {
    EXPECT_FALSE(Ads::isAdReady());
    show();
    // Pumping gives a late answer three chances to arrive, so the zero counts below don't rest on
    // looking too early.
    for (int i = 0; i < 3; ++i)
        video.pump();
    EXPECT_EQ(oks, 0);
    EXPECT_EQ(skips, 0);
    EXPECT_EQ(video.shownCount(), 0);
    EXPECT_TRUE(logged.lines.empty());
}

TEST_F(AdsTest, UnboundServiceMeansNoVideo) {
    // The video is made ready first, so the missing binding is the one reason left for isAdReady
    // to say no.
    video.setReady(true);
    Ads::bind(nullptr, nullptr);
    EXPECT_FALSE(Ads::isAdReady());
    show();
    video.pump();
    EXPECT_EQ(oks + skips, 0);
}

TEST_F(AdsTest, UnbindOnlyDropsTheSameService) {
    video.setReady(true);
    ScriptedFirstVideo other;
    // Unbinding takes the service to drop: other was never bound, so the call leaves the binding
    // to video as it is, while the same call with video ends it.
    Ads::unbind(&other);
    EXPECT_TRUE(Ads::isAdReady());
    Ads::unbind(&video);
    EXPECT_FALSE(Ads::isAdReady());
}

// One row of the table: the result the scripted service reports, how often each callback must then
// have run, and the one log line with the prefix that LogLines puts before it.
struct ResultCase {
    VideoResult result;
    int oks;
    int skips;
    std::string logLine;
};

// gtest finds this by argument-dependent lookup and names the parameter by its log line in failure
// messages, where it would otherwise print the raw bytes of the struct.
void PrintTo(const ResultCase& c, std::ostream* os) {
    *os << c.logLine;
}

// AdsTest already derives from testing::Test, so the parameter comes in through
// WithParamInterface. TestWithParam would add a second Test base.
class AdsResults : public AdsTest, public testing::WithParamInterface<ResultCase> {};

TEST_P(AdsResults, EachResultRunsOneCallbackOnceAndLogsIt) {
    const ResultCase& c = GetParam();
    video.setReady(true);
    video.setNextResult(c.result);
    EXPECT_TRUE(Ads::isAdReady());
    show();
    EXPECT_EQ(oks + skips, 0) << "results arrive later, not inside the call";
    video.pump();
    // The second pump would deliver a repeated result, and a callback run twice would break the
    // counts below.
    video.pump();
    EXPECT_EQ(oks, c.oks);
    EXPECT_EQ(skips, c.skips);
    // Comparing the whole list also rules out extra lines, so each result logs exactly once.
    EXPECT_EQ(logged.lines, std::vector<std::string>{c.logLine});
    EXPECT_EQ(video.lastPlacement(), "rewardedVideo");
}

// A failed video counts as a skip for the caller, with oks 0 and skips 1 just like Skipped. The
// two differ in the log alone, where Failed is an error.
INSTANTIATE_TEST_SUITE_P(
    AllResults, AdsResults,
    testing::Values(ResultCase{VideoResult::Finished, 1, 0, "info The ad was successfully shown."},
                    ResultCase{VideoResult::Skipped, 0, 1,
                               "info The ad was skipped before reaching the end."},
                    ResultCase{VideoResult::Failed, 0, 1, "error The ad failed to be shown."}));

// Calling an empty std::function throws std::bad_function_call, so the wrapper has to test each
// callback before running it. Skipped and Finished between them go through both, and the two log
// lines show that both results were handled.
TEST_F(AdsTest, EmptyCallbacksAreAllowed) {
    video.setReady(true);
    video.setNextResult(VideoResult::Skipped);
    Ads::showRewardedAd({}, {});
    video.pump();
    video.setNextResult(VideoResult::Finished);
    Ads::showRewardedAd({}, {});
    video.pump();
    EXPECT_EQ(logged.lines.size(), 2u);
}

// A scene holding only AdMobMediation, on the scripted second service, with a board
// controller object standing by for its isRestarting flag.
class MediationTest : public testing::Test {
protected:
    // The order matters: the device exists before the services refer to it, the second video is
    // set before the scene is made from them, and the unit ids and listeners are in place before
    // endBuild, so the component has them when its first frame starts it.
    void SetUp() override {
        Game::_instance = &game;
        engine::DesktopDevice::Options deviceOptions;
        deviceOptions.virtualClock = true;
        deviceOptions.startEpoch = 1'800'000'000;
        device = std::make_unique<engine::DesktopDevice>(std::move(deviceOptions));
        engine::SceneServices services{log, *store, *device, audio, 1};
        services.secondVideo = &video;
        scene = std::make_unique<engine::Scene>(services);
        scene->beginBuild();
        // A borrowed pointer: the scene owns the component, so mediation dangles as soon as the
        // scene is reset.
        mediation = &scene->createElement("AdMobMediation").addComponent<AdMobMediation>();
        mediation->adUnitId_Android = "unit-android";
        mediation->adUnitId_iOS = "unit-ios";
        // Both listeners write to the same list, which records the order of reward and close as
        // well as their number.
        mediation->OnRewardBasedVideoRewarded.push_back([this] { heard.push_back("rewarded"); });
        mediation->OnRewardBasedVideoClosed.push_back([this] { heard.push_back("closed"); });
        scene->endBuild();
    }
    void TearDown() override {
        // The scene goes first, while the Game, the video and the log that its component works
        // with still exist. Resetting it again after a test that already did so is harmless, as
        // the pointer is then empty.
        scene.reset();
        Game::_instance = nullptr;
    }

    // One frame as the session runs it: the services answer, then the scene runs.
    void frame() {
        // Because the pump comes before the tick, a request made during one frame's tick is
        // answered at the start of the next frame.
        video.pump();
        scene->tick(1.0f / 30);
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i)
            frame();
    }
    // Starts the scene with a loaded video.
    void startLoaded() {
        // Two frames are needed: the first starts the component, which requests its load, and the
        // pump of the second delivers the answer. A failed ASSERT here leaves this helper but not
        // the test that called it.
        video.setLoadsSucceed(true);
        frames(2);
        ASSERT_TRUE(AdMobMediation::secondVideoLoaded());
    }
    void watch(ScriptedSecondVideo::Ending ending) {
        // The ending has to be chosen before the pump inside frame(), which plays the whole video:
        // opened, started, rewarded if so scripted, and closed all arrive within that one frame.
        video.setNextEnding(ending);
        mediation->ShowRewardedVideo();
        frame();
    }

    Game game;
    engine::Log log;
    LogLines logged{log};
    std::unique_ptr<engine::SettingsStore> store = engine::SettingsStore::inMemory();
    std::unique_ptr<engine::DesktopDevice> device;
    support::SilentAudio audio;
    ScriptedSecondVideo video;
    // Declared after the services it is built on, so that it would also be destroyed before them.
    std::unique_ptr<engine::Scene> scene;
    AdMobMediation* mediation = nullptr;
    std::vector<std::string> heard;
};

TEST_F(MediationTest, StartLoadsOneVideoWithTheAndroidUnit) {
    // SetUp builds the scene but runs no frame, and the singleton is set when the component starts
    // in the first one.
    EXPECT_EQ(AdMobMediation::_instance, nullptr);
    startLoaded();
    EXPECT_EQ(AdMobMediation::_instance, mediation);
    EXPECT_EQ(video.loadCount(), 1);
    EXPECT_EQ(video.lastAdUnitId(), "unit-android");
    EXPECT_EQ(logged.lines, std::vector<std::string>{"info OnRewardedVideoLoaded()"});
}

TEST_F(MediationTest, WatchedVideoLogsItsEventsAndRaisesTheRewardFlag) {
    startLoaded();
    // Drops the line of the load, so the list below holds the events of the watched video alone.
    logged.lines.clear();
    watch(ScriptedSecondVideo::Ending::Reward);
    // The flag stays up here because this scene has no board controller to take the reward. In
    // SecondVideoGrant it is down again after the same frame.
    EXPECT_TRUE(mediation->isRewarded);
    EXPECT_EQ(logged.lines,
              (std::vector<std::string>{
                  "info ShowRewardedVideo()", "info OnRewardBasedVideoOpened()",
                  "info OnRewardBasedVideoStarted()", "info OnRewardBasedVideoClosed()"}));
    // The reward writes no log line of its own, so its place before the close can be seen only
    // through the listeners.
    EXPECT_EQ(heard, (std::vector<std::string>{"rewarded", "closed"}));
}

TEST_F(MediationTest, RewardDuringARestartVideoGrantsNothingAndClearsTheFlag) {
    startLoaded();
    // With isRestarting set, the reward belongs to the restart: it uses up that flag instead of
    // raising isRewarded.
    game.isRestarting = true;
    watch(ScriptedSecondVideo::Ending::Reward);
    EXPECT_FALSE(mediation->isRewarded);
    EXPECT_FALSE(game.isRestarting);
}

// A restart video closed early must not leave isRestarting behind to eat the next real reward.
TEST_F(MediationTest, RestartVideoClosedWithoutRewardDoesNotSwallowTheNextReward) {
    startLoaded();
    game.isRestarting = true;
    watch(ScriptedSecondVideo::Ending::Close);
    EXPECT_FALSE(game.isRestarting);
    EXPECT_FALSE(mediation->isRewarded);

    frame();  // the next video loads
    ASSERT_TRUE(AdMobMediation::secondVideoLoaded());
    watch(ScriptedSecondVideo::Ending::Reward);
    EXPECT_TRUE(mediation->isRewarded);
}

TEST_F(MediationTest, EveryCloseRequestsTheNextVideoWithTheSameRequestAndOneSubscription) {
    startLoaded();
    // Kept to show that later loads reuse this request. The load count goes from 1 at the start to
    // 2 after the first close and 3 after the second, while the request id stays the same.
    const int requestId = video.lastRequestId();
    watch(ScriptedSecondVideo::Ending::Close);
    EXPECT_EQ(video.loadCount(), 2) << "closed without reward";
    frame();
    watch(ScriptedSecondVideo::Ending::Reward);
    EXPECT_EQ(video.loadCount(), 3) << "closed with reward";
    frame();
    EXPECT_TRUE(AdMobMediation::secondVideoLoaded());
    EXPECT_EQ(video.lastRequestId(), requestId);
    EXPECT_TRUE(mediation->m_request.has_value());
    // A handler set added again with each load would run every handler twice for one event, so the
    // count must stay at 1 after three loads.
    EXPECT_EQ(video.subscriberCount(), 1);
    EXPECT_TRUE(mediation->rewardBasedEventHandlersSet);
    EXPECT_EQ(video.lastAdUnitId(), "unit-android");
}

TEST_F(MediationTest, FailedLoadIsLoggedAndNotRetried) {
    // Without setLoadsSucceed the scripted load fails. The remaining frames leave room for a
    // retry, which would raise the load count above 1.
    frames(5);
    EXPECT_EQ(video.loadCount(), 1);
    EXPECT_FALSE(AdMobMediation::secondVideoLoaded());
    EXPECT_EQ(logged.lines, std::vector<std::string>{"info OnRewardedBasedVideoFailedToLoad()"});
}

TEST_F(MediationTest, ShowWithoutALoadedVideoIsSilent) {
    // Lets the failed load write its line first, so that clearing the list leaves nothing that
    // could arrive later.
    frames(2);
    logged.lines.clear();
    mediation->ShowRewardedVideo();
    frames(2);
    EXPECT_TRUE(logged.lines.empty());
    EXPECT_EQ(video.shownCount(), 0);
}

TEST_F(MediationTest, EachHandlerRunsItsListBeforeItsLogLine) {
    frames(1);
    logged.lines.clear();
    std::vector<std::string> order;
    // Each mark notes how many log lines exist when its listener runs. "left after 0" means that
    // its own line was not yet written, and "loaded after 1" that only the line of the first
    // handler was there; logging first would give 1 and 2.
    auto mark = [&](std::string name) {
        return [&order, name, this] {
            order.push_back(name + " after " + std::to_string(logged.lines.size()));
        };
    };
    mediation->OnRewardBasedVideoLeftApplication.push_back(mark("left"));
    mediation->OnRewardedVideoLoaded.push_back(mark("loaded"));
    mediation->HandleRewardBasedVideoLeftApplication();
    mediation->HandleRewardBasedVideoLoaded();
    EXPECT_EQ(order, (std::vector<std::string>{"left after 0", "loaded after 1"}));
    EXPECT_EQ(logged.lines, (std::vector<std::string>{"info OnRewardBasedVideoLeftApplication()",
                                                      "info OnRewardedVideoLoaded()"}));
}

TEST_F(MediationTest, TeardownUnsubscribesAndDropsTheSingleton) {
    startLoaded();
    // From here mediation dangles, so the checks use the video and the static members alone.
    // secondVideoLoaded must answer without an instance.
    scene.reset();
    EXPECT_EQ(video.subscriberCount(), 0);
    EXPECT_EQ(AdMobMediation::_instance, nullptr);
    EXPECT_FALSE(AdMobMediation::secondVideoLoaded());
}

// Through the running game: the board controller grants the second service's reward to the
// item that asked for the video.
class SecondVideoGrant : public testing::Test {
protected:
    // Static, because it runs in the initialiser of s, before SetUp. The stored cooldowns are
    // built from the session's own start time, so they are still running when the game opens.
    static app::SessionOptions options() {
        app::SessionOptions o;
        o.stored = support::gameWithItemsCoolingDown(static_cast<std::int32_t>(o.nowEpoch));
        o.stored.erase("1");  // this game has no "B" in cell 1
        o.secondVideoLoads = true;
        return o;
    }
    void SetUp() override {
        s.frames(2);  // the start step's load is answered in the second frame
        ASSERT_TRUE(AdMobMediation::secondVideoLoaded());
        // Forgets the trace of the start-up, so that each count in the tests covers only what the
        // test itself does.
        s.clearTrace();
    }
    bool shown(const char* path) { return s.scene().find(path)->activeSelf(); }
    void watch(backend::ScriptedSecondVideo::Ending ending) {
        // One frame is enough for the whole path: the video ends, the mediation raises isRewarded,
        // and the board controller grants the item and lowers the flag again.
        s.secondVideo().setNextEnding(ending);
        AdMobMediation::_instance->ShowRewardedVideo();
        s.frames(1);
    }

    app::GameSession s{options()};
};

TEST_F(SecondVideoGrant, RewardMakesTheAskingItemUsableForOneVideoUse) {
    // This flag marks the item as the one that asked. The grant clears it, so a second reward
    // would find nobody asking.
    ItemClearA::_instance->isClearA = true;
    watch(backend::ScriptedSecondVideo::Ending::Reward);
    EXPECT_TRUE(shown("Buttons/ClearA/Usable"));
    EXPECT_FALSE(shown("Buttons/ClearA/Disabled"));
    EXPECT_FALSE(shown("Buttons/Swap/Usable"));
    EXPECT_FALSE(ItemClearA::_instance->isClearA);
    EXPECT_FALSE(AdMobMediation::_instance->isRewarded);
    EXPECT_EQ(ItemClearA::_instance->iCACountdown, 100);
    EXPECT_EQ(s.count("store iCACountdown 100"), 1);
    EXPECT_EQ(s.count("store iCAAdtimes 4"), 1);
    EXPECT_EQ(s.count("cue itemOk"), 1);
    EXPECT_EQ(Game::_instance->clearATimes, 1) << "the level stays";
    s.frames(1);
    EXPECT_TRUE(AdMobMediation::secondVideoLoaded()) << "the next video was requested";
}

// One reward serves one item. Swap's request is used up, while ClearA's stays pending for a later
// video.
TEST_F(SecondVideoGrant, SwapIsGrantedFirstWhenBothAsked) {
    ItemClearA::_instance->isClearA = true;
    ItemSwap::_instance->isSwap = true;
    watch(backend::ScriptedSecondVideo::Ending::Reward);
    EXPECT_TRUE(shown("Buttons/Swap/Usable"));
    EXPECT_FALSE(shown("Buttons/ClearA/Usable"));
    EXPECT_FALSE(ItemSwap::_instance->isSwap);
    EXPECT_TRUE(ItemClearA::_instance->isClearA);
    EXPECT_EQ(s.count("store swapCountdown 100"), 1);
    EXPECT_EQ(s.count("store swapAdtimes 4"), 1);
}

TEST_F(SecondVideoGrant, RewardNobodyAskedForIsDropped) {
    watch(backend::ScriptedSecondVideo::Ending::Reward);
    // The unclaimed reward is taken down and not kept, so an item that asks later cannot be served
    // by it.
    EXPECT_FALSE(AdMobMediation::_instance->isRewarded);
    EXPECT_FALSE(shown("Buttons/ClearA/Usable"));
    EXPECT_FALSE(shown("Buttons/Swap/Usable"));
    EXPECT_EQ(s.count("cue itemOk"), 0);
    // The prefix matches a write to any key that starts with iCA, so it covers the countdown and
    // the ad count in one check.
    EXPECT_TRUE(s.traceLines("store iCA").empty());
}

TEST_F(SecondVideoGrant, ClosedEarlyGrantsNothing) {
    ItemClearA::_instance->isClearA = true;
    watch(backend::ScriptedSecondVideo::Ending::Close);
    EXPECT_FALSE(shown("Buttons/ClearA/Usable"));
    EXPECT_EQ(s.count("cue itemOk"), 0);
}

TEST_F(SecondVideoGrant, RestartVideoClosedEarlyLeavesTheNextRewardToTheItem) {
    Game::_instance->isRestarting = true;  // as the restart does before its video
    watch(backend::ScriptedSecondVideo::Ending::Close);
    EXPECT_FALSE(Game::_instance->isRestarting);
    // The frame in which the video requested by the close gets loaded; without it the next watch
    // would have nothing to show.
    s.frames(1);

    ItemClearA::_instance->isClearA = true;
    watch(backend::ScriptedSecondVideo::Ending::Reward);
    EXPECT_TRUE(shown("Buttons/ClearA/Usable"));
    EXPECT_EQ(s.count("cue itemOk"), 1);
}

}  // namespace
