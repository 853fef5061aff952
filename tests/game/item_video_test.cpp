// Paying for an item with a rewarded video: the tap on the disabled face's offer, the grant of
// either service, the notice of a skipped or failed video, and which service is asked first.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/platform/rewarded_video.h"
#include "item_session_fixture.h"

namespace {

using namespace item_test;
using engine::VideoResult;

enum class Item { ClearA, Swap };

struct VideoCase {
    const char* name;
    Item item;
    bool firstReady;
    bool secondLoads;
    VideoResult firstResult;
    const char* language;
    bool granted;
    const char* notice;  // the ad-failure notice's text, or null when it stays hidden
    int firstShows;
    int secondShows;
};

void PrintTo(const VideoCase& c, std::ostream* os) {
    *os << c.name;
}

class ItemVideo : public testing::TestWithParam<VideoCase> {
protected:
    std::string face(const char* name) const { return button() + "/" + name; }
    std::string button() const {
        return GetParam().item == Item::ClearA ? "Buttons/ClearA" : "Buttons/Swap";
    }
    const char* countdownKey() const {
        return GetParam().item == Item::ClearA ? "iCACountdown" : "swapCountdown";
    }
    const char* videosKey() const {
        return GetParam().item == Item::ClearA ? "iCAAdtimes" : "swapAdtimes";
    }
    int level(Play& play) const {
        return GetParam().item == Item::ClearA ? play.game().clearATimes : play.game().swapTimes;
    }
};

// Both items cooling down at level 1; a tap on a letter sees a video and raises the offers.
TEST_P(ItemVideo, TapOnTheOfferPlaysAVideo) {
    const VideoCase& c = GetParam();
    Play play(itemGame(lettersWithAPair(), 1), Services{c.firstReady, c.secondLoads}, c.language);
    play.s.firstVideo().setNextResult(c.firstResult);
    play.tapCell(0);
    play.s.frames(1);
    ASSERT_TRUE(play.shown(face("Disabled/Offer")));
    play.s.clearTrace();

    play.tap(face("Disabled/Offer"));
    play.s.frames(2);  // the services answer at the next frame
    EXPECT_EQ(play.s.firstVideo().shownCount(), c.firstShows);
    EXPECT_EQ(play.s.secondVideo().shownCount(), c.secondShows);
    EXPECT_EQ(play.shown(face("Usable")), c.granted);
    EXPECT_EQ(play.shown(face("Disabled")), !c.granted);
    EXPECT_EQ(play.s.count("cue itemOk"), c.granted ? 1 : 0);
    EXPECT_EQ(play.s.count(std::string("store ") + countdownKey() + " 100"), c.granted ? 1 : 0);
    EXPECT_EQ(play.s.count(std::string("store ") + videosKey() + " 4"), c.granted ? 1 : 0);
    EXPECT_EQ(play.writesOf(videosKey()), c.granted ? 1 : 0);
    EXPECT_EQ(level(play), 1) << "a video leaves the level as it was";
    // The granted cooldown is over in the store too: its start lies one length (900 s) back.
    const std::string grantedStart = c.item == Item::ClearA ? "startTime" : "swapStartTime";
    const std::string otherStart = c.item == Item::ClearA ? "swapStartTime" : "startTime";
    EXPECT_EQ(play.writesOf(grantedStart), c.granted ? 1 : 0);
    if (c.granted) {
        EXPECT_EQ(play.stored(grantedStart), kNow - 900);
    }
    EXPECT_EQ(play.writesOf(otherStart), 0);

    EXPECT_EQ(play.shown("AdError"), c.notice != nullptr);
    if (!c.notice) return;
    EXPECT_EQ(play.textAt("AdError/Card/Message"), c.notice);
    play.s.clearTrace();
    play.tap("AdError");
    EXPECT_FALSE(play.shown("AdError"));
    EXPECT_EQ(play.cues(), (std::vector<std::string>{"cue button"}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ItemVideo,
    testing::Values(VideoCase{"ClearAFirstFinished", Item::ClearA, true, false,
                              VideoResult::Finished, "English", true, nullptr, 1, 0},
                    VideoCase{"SwapFirstFinished", Item::Swap, true, false, VideoResult::Finished,
                              "English", true, nullptr, 1, 0},
                    VideoCase{"ClearAFirstSkipped", Item::ClearA, true, false, VideoResult::Skipped,
                              "English", false, "AD Error", 1, 0},
                    VideoCase{"SwapFirstFailed", Item::Swap, true, false, VideoResult::Failed,
                              "Japanese", false, "広告が失敗する", 1, 0},
                    VideoCase{"ClearAFirstFailedChinese", Item::ClearA, true, false,
                              VideoResult::Failed, "ChineseSimplified", false, "广告播放失败！", 1,
                              0},
                    VideoCase{"SwapSkippedTraditional", Item::Swap, true, false,
                              VideoResult::Skipped, "ChineseTraditional", false, "廣告播放失敗！",
                              1, 0},
                    VideoCase{"ClearASecondService", Item::ClearA, false, true,
                              VideoResult::Finished, "English", true, nullptr, 0, 1},
                    VideoCase{"SwapSecondService", Item::Swap, false, true, VideoResult::Finished,
                              "English", true, nullptr, 0, 1},
                    VideoCase{"ClearABothReadyUsesTheFirst", Item::ClearA, true, true,
                              VideoResult::Finished, "English", true, nullptr, 1, 0},
                    VideoCase{"SwapBothReadyUsesTheFirst", Item::Swap, true, true,
                              VideoResult::Skipped, "English", false, "AD Error", 1, 0}),
    [](const testing::TestParamInfo<VideoCase>& param) { return param.param.name; });

// The second service's video closed early grants nothing and shows no notice.
TEST(ItemVideoSecondService, ClosedEarlyLeavesTheItemDisabled) {
    Play play(itemGame(lettersWithAPair(), 1), Services{false, true});
    play.tapCell(0);
    play.s.frames(1);
    ASSERT_TRUE(play.shown("Buttons/Swap/Disabled/Offer"));
    play.s.secondVideo().setNextEnding(backend::ScriptedSecondVideo::Ending::Close);
    play.tap("Buttons/Swap/Disabled/Offer");
    EXPECT_TRUE(play.swap().isSwap);
    play.s.frames(2);
    EXPECT_TRUE(play.shown("Buttons/Swap/Disabled"));
    EXPECT_FALSE(play.shown("AdError"));
    EXPECT_EQ(play.game().swapAdtimes, 5);
}

// The second service's reward goes to the item that asked for the video that earned it, not
// to one whose earlier video was closed early.
TEST(ItemVideoSecondService, RewardGoesToTheLatestAsker) {
    Play play(itemGame(lettersWithAPair(), 1), Services{false, true});
    play.tapCell(0);
    play.s.frames(1);
    play.s.secondVideo().setNextEnding(backend::ScriptedSecondVideo::Ending::Close);
    play.tap("Buttons/Swap/Disabled/Offer");
    play.s.frames(2);
    ASSERT_TRUE(play.shown("Buttons/ClearA/Disabled/Offer"));
    play.s.secondVideo().setNextEnding(backend::ScriptedSecondVideo::Ending::Reward);
    play.tap("Buttons/ClearA/Disabled/Offer");
    play.s.frames(2);
    EXPECT_TRUE(play.shown("Buttons/ClearA/Usable"));
    EXPECT_TRUE(play.shown("Buttons/Swap/Disabled"));
    EXPECT_EQ(play.game().iCAAdtimes, 4);
    EXPECT_EQ(play.game().swapAdtimes, 5);
}

// A video-paid item is still usable when the app is closed and started again: the grant is in
// the store, not only on the screen.
TEST(ItemVideoGrant, SurvivesAStartOfTheApp) {
    struct Case {
        const char* name;
        Item item;
        bool first;  // which service plays the video
    };
    for (const Case c : {Case{"clear-A, first service", Item::ClearA, true},
                         Case{"swap, first service", Item::Swap, true},
                         Case{"clear-A, second service", Item::ClearA, false},
                         Case{"swap, second service", Item::Swap, false}}) {
        SCOPED_TRACE(c.name);
        const std::string granted = c.item == Item::ClearA ? "Buttons/ClearA" : "Buttons/Swap";
        const std::string other = c.item == Item::ClearA ? "Buttons/Swap" : "Buttons/ClearA";
        Stored values;
        {
            Play play(itemGame(lettersWithAPair(), 1), Services{c.first, !c.first});
            play.tapCell(0);
            play.s.frames(1);
            play.tap(granted + "/Disabled/Offer");
            play.s.frames(2);
            ASSERT_TRUE(play.shown(granted + "/Usable"));
            play.s.wait(5);
            values.insert(play.s.store().values().begin(), play.s.store().values().end());
        }
        Play again(values);
        EXPECT_TRUE(again.shown(granted + "/Usable"));
        EXPECT_FALSE(again.shown(granted + "/Disabled"));
        EXPECT_TRUE(again.shown(other + "/Disabled")) << "the other item still cools down";
        EXPECT_EQ(again.textAt(other + "/Disabled/Time"), "14'59\"");
        EXPECT_EQ(again.game().clearATimes, 1) << "the level stays";
        EXPECT_EQ(again.game().swapTimes, 1);
    }
}

}  // namespace
