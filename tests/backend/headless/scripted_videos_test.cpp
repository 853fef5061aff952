// The headless rewarded-video stand-ins: answers arrive at pump(), never inside the game's call.
#include "backend/headless/scripted_videos.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using backend::ScriptedFirstVideo;
using backend::ScriptedSecondVideo;
using engine::VideoResult;

// Records the second service's events in order.
class RecordingListener : public engine::SecondVideoListener {
public:
    // One entry per callback, so comparing the whole vector checks the order and also that no
    // further event came.
    std::vector<std::string> events;
    void onLoaded() override { events.push_back("loaded"); }
    void onFailedToLoad(const std::string& message) override {
        events.push_back("failed " + message);
    }
    void onOpening() override { events.push_back("opening"); }
    void onStarted() override { events.push_back("started"); }
    void onRewarded(const std::string& type, double amount) override {
        // The cut to int keeps decimals out of the text: an amount of 1.0 reads "rewarded coins
        // 1", where the double itself would print as "1.000000".
        events.push_back("rewarded " + type + " " + std::to_string(static_cast<int>(amount)));
    }
    void onClosed() override { events.push_back("closed"); }
    void onLeftApplication() override { events.push_back("left"); }
};

struct FirstResultCase {
    VideoResult scripted;
};

// GoogleTest finds PrintTo through the namespace of its argument, so it has to stay beside
// FirstResultCase; without it a failing case is shown as raw bytes.
void PrintTo(const FirstResultCase& c, std::ostream* os) {
    *os << "result " << static_cast<int>(c.scripted);
}

class FirstVideoResults : public testing::TestWithParam<FirstResultCase> {};

TEST_P(FirstVideoResults, ReadyVideoReportsTheScriptedResultOnceAtPump) {
    ScriptedFirstVideo video;
    video.setReady(true);
    video.setNextResult(GetParam().scripted);
    std::vector<VideoResult> results;
    video.show("rewardedVideo", [&](VideoResult r) { results.push_back(r); });
    EXPECT_TRUE(results.empty()) << "the result must not arrive inside show()";
    video.pump();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0], GetParam().scripted);
    // The callback is used up by its delivery: had the first pump() kept it, the second would
    // bring the size to 2.
    video.pump();
    EXPECT_EQ(results.size(), 1u);
    EXPECT_EQ(video.shownCount(), 1);
    EXPECT_EQ(video.lastPlacement(), "rewardedVideo");
}

INSTANTIATE_TEST_SUITE_P(AllResults, FirstVideoResults,
                         testing::Values(FirstResultCase{VideoResult::Finished},
                                         FirstResultCase{VideoResult::Skipped},
                                         FirstResultCase{VideoResult::Failed}));

// A show() without a video still answers through its callback, as Failed and at pump(), but does
// not count as shown.
TEST(ScriptedFirstVideo, ReadinessFollowsTheScriptAndAShowWithoutAVideoFails) {
    ScriptedFirstVideo video;
    EXPECT_FALSE(video.isReady("rewardedVideo"));
    video.setReady(true);
    EXPECT_TRUE(video.isReady("rewardedVideo"));
    // Readiness can be taken back, and show() goes by the latest setting, not by the earlier true.
    video.setReady(false);
    std::vector<VideoResult> results;
    video.show("rewardedVideo", [&](VideoResult r) { results.push_back(r); });
    video.pump();
    EXPECT_EQ(results, std::vector<VideoResult>{VideoResult::Failed});
    EXPECT_EQ(video.shownCount(), 0);
}

TEST(ScriptedFirstVideo, AShowFromInsideAResultWaitsForTheNextPump) {
    ScriptedFirstVideo video;
    video.setReady(true);
    int results = 0;
    video.show("rewardedVideo", [&](VideoResult) {
        ++results;
        // This show() runs while pump() is still delivering the outer result. Were its callback
        // served in the same pass, `results` would be 2 after the first pump(). The inner lambda
        // refers to the test's own `results`, so it does not depend on the outer callback staying
        // alive.
        video.show("rewardedVideo", [&](VideoResult) { ++results; });
    });
    video.pump();
    EXPECT_EQ(results, 1);
    video.pump();
    EXPECT_EQ(results, 2);
}

class SecondVideoTest : public testing::Test {
protected:
    void SetUp() override { video.subscribe(listener); }
    ScriptedSecondVideo video;
    RecordingListener listener;
    // The id is read back through lastRequestId(); being other than 0, it cannot be mistaken for a
    // default.
    engine::AdRequest request{7};
};

// Between load() and pump() the load is outstanding and nothing else has changed; pump() flips
// both flags and sends the one event.
TEST_F(SecondVideoTest, SuccessfulLoadTurnsLoadedAtPumpNotBefore) {
    video.setLoadsSucceed(true);
    video.load(request, "unit-a");
    EXPECT_FALSE(video.isLoaded());
    EXPECT_TRUE(listener.events.empty());
    EXPECT_TRUE(video.loadOutstanding());
    video.pump();
    EXPECT_TRUE(video.isLoaded());
    EXPECT_FALSE(video.loadOutstanding());
    EXPECT_EQ(listener.events, std::vector<std::string>{"loaded"});
    EXPECT_EQ(video.loadCount(), 1);
    EXPECT_EQ(video.lastAdUnitId(), "unit-a");
    EXPECT_EQ(video.lastRequestId(), 7);
}

TEST_F(SecondVideoTest, FailingLoadsAndAOneOffFailureReportNoFill) {
    // No setLoadsSucceed() comes before this load, so it shows that loads fail unless the script
    // says otherwise.
    video.load(request, "unit-a");
    video.pump();
    EXPECT_FALSE(video.isLoaded());
    EXPECT_EQ(listener.events, std::vector<std::string>{"failed no fill"});

    listener.events.clear();
    video.setLoadsSucceed(true);
    // Wins over the success setting for a single load: the next pump() reports "no fill", and the
    // load after it succeeds without another setting.
    video.failNextLoad();
    video.load(request, "unit-a");
    video.pump();
    EXPECT_FALSE(video.isLoaded());
    video.load(request, "unit-a");
    video.pump();
    EXPECT_TRUE(video.isLoaded()) << "failNextLoad fails one load only";
    EXPECT_EQ(listener.events, (std::vector<std::string>{"failed no fill", "loaded"}));
}

// The outcome is chosen at pump(), not at load(): this load is asked for while loads still fail,
// and succeeds because the setting changed in between.
TEST_F(SecondVideoTest, SettingGivenBeforeThePumpSettlesAnOutstandingLoad) {
    video.load(request, "unit-a");
    video.setLoadsSucceed(true);
    video.pump();
    EXPECT_TRUE(video.isLoaded());
}

struct EndingCase {
    ScriptedSecondVideo::Ending ending;
    std::vector<std::string> events;
};

void PrintTo(const EndingCase& c, std::ostream* os) {
    *os << c.events.size() << " events";
}

// WithParamInterface adds only the parameter. TestWithParam would bring in a second testing::Test
// base next to the one from SecondVideoTest.
class SecondVideoEndings : public SecondVideoTest,
                           public testing::WithParamInterface<EndingCase> {};

TEST_P(SecondVideoEndings, ShownVideoPlaysItsEventsInOrderAtPump) {
    video.setLoadsSucceed(true);
    video.load(request, "unit-a");
    video.pump();
    // Drops the "loaded" of the first pump(), so that the comparison below covers the events of
    // the show alone.
    listener.events.clear();
    video.setNextEnding(GetParam().ending);
    video.show();
    EXPECT_FALSE(video.isLoaded()) << "a shown video is used up at once";
    EXPECT_TRUE(listener.events.empty());
    video.pump();
    // One pump() plays the whole sequence: four events for Reward, and three for Close, which
    // leaves out "rewarded".
    EXPECT_EQ(listener.events, GetParam().events);
    EXPECT_EQ(video.shownCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(Endings, SecondVideoEndings,
                         testing::Values(EndingCase{ScriptedSecondVideo::Ending::Reward,
                                                    {"opening", "started", "rewarded coins 1",
                                                     "closed"}},
                                         EndingCase{ScriptedSecondVideo::Ending::Close,
                                                    {"opening", "started", "closed"}}));

// Unlike the first service, which answers such a show with Failed, this one stays silent.
TEST_F(SecondVideoTest, ShowWithoutALoadedVideoDoesNothing) {
    video.show();
    video.pump();
    EXPECT_TRUE(listener.events.empty());
    EXPECT_EQ(video.shownCount(), 0);
}

// A listener that asks for the next video when one closes, as the game does.
class ReloadingListener : public RecordingListener {
public:
    // Has to be set before the first video closes, since onClosed() uses it unchecked.
    ScriptedSecondVideo* video = nullptr;
    void onClosed() override {
        // Recorded before the new load is asked for, so "closed" stays ahead of whatever that load
        // brings.
        RecordingListener::onClosed();
        video->load(engine::AdRequest{1}, "unit-a");
    }
};

// The first pump() answers the load, the second plays the video and takes the new load from inside
// onClosed(), and the third answers that one. An answer within the second pass would leave
// "loaded" as the last event there.
TEST(ScriptedSecondVideo, LoadAskedForInsideAnEventIsAnsweredAtTheNextPump) {
    ScriptedSecondVideo video;
    ReloadingListener listener;
    listener.video = &video;
    video.subscribe(listener);
    video.setLoadsSucceed(true);
    video.load(engine::AdRequest{1}, "unit-a");
    video.pump();
    video.show();
    video.pump();
    EXPECT_FALSE(video.isLoaded());
    EXPECT_EQ(listener.events.back(), "closed");
    video.pump();
    EXPECT_TRUE(video.isLoaded());
    EXPECT_EQ(listener.events.back(), "loaded");
}

// The fixture's listener is already subscribed, so `other` makes two. The load is left to fail, as
// any event is enough to show who still hears the service.
TEST_F(SecondVideoTest, UnsubscribedListenerHearsNothingMore) {
    RecordingListener other;
    video.subscribe(other);
    EXPECT_EQ(video.subscriberCount(), 2);
    video.unsubscribe(listener);
    EXPECT_EQ(video.subscriberCount(), 1);
    video.load(request, "unit-a");
    video.pump();
    EXPECT_TRUE(listener.events.empty());
    EXPECT_EQ(other.events, std::vector<std::string>{"failed no fill"});
}

}  // namespace
