// The item cooldown controllers, in a running game restored from a prepared store.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <ostream>
#include <string>

#include "app/session/game_session.h"
#include "bare_scene_fixture.h"
#include "engine/core/element.h"
#include "engine/platform/device.h"
#include "engine/ui/graphics.h"
#include "game/board/game.h"
#include "game/items/item_clear_a.h"
#include "game/items/item_cooldown.h"
#include "game/items/item_swap.h"
#include "scene/scene_parts.h"
#include "support/saved_games.h"

namespace {

// Sessions built by savedGame start at this epoch second, and stored start times are written
// relative to it: kNow - 100 means an item used 100 s before the start.
constexpr std::int32_t kNow = 1'800'000'000;

// A saved game in progress, the tutorial finished, both items on their first cooldown started
// right now; `changes` adjusts or adds stored values.
app::SessionOptions savedGame(const std::map<std::string, std::int32_t>& changes = {}) {
    app::SessionOptions o;
    // The device clock and the stored cooldown starts get the same instant, so no away time counts
    // unless a test moves a start time through `changes`.
    o.nowEpoch = kNow;
    o.stored = support::gameWithItemsCoolingDown(kNow);
    // Runs after the prepared store is in place, so a key given here replaces the prepared value
    // and a new key is added.
    for (const auto& [key, value] : changes)
        o.stored[key] = value;
    return o;
}

class Session {
public:
    explicit Session(app::SessionOptions options) : s(std::move(options)) {}
    app::GameSession s;

    engine::Element& at(const std::string& path) {
        engine::Element* element = s.scene().find(path);
        EXPECT_NE(element, nullptr) << path;
        return *element;
    }
    // Reads the element's own flag and ignores its parents, so an offer left switched on under a
    // hidden Disabled face still counts as shown.
    bool shown(const std::string& path) { return at(path).activeSelf(); }
    // `item` is the button's name, "ClearA" or "Swap". The text can be read while the Disabled
    // face is hidden, which is how tests see that it was emptied.
    std::string timeText(const std::string& item) {
        return at("Buttons/" + item + "/Disabled/Time").getComponent<engine::Text>()->text();
    }
    // Counts from the start of the session and for both items together, since they sound the same
    // cue: 2 means one each in the tests where both become usable.
    int itemOkCues() const { return s.count("cue itemOk"); }
};

// From level 1 the length doubles, 900, 1800, 3600 s, and then stays at 3600. Level 0 and below
// mean no cooldown.
TEST(ItemCooldownLength, GrowsWithEachUseUpToAnHour) {
    struct Case {
        int level;
        int seconds;
    };
    // Level 50 guards the cap: doubling 900 that many times without a limit would overflow an int.
    for (const Case c : {Case{-1, 0}, Case{0, 0}, Case{1, 900}, Case{2, 1800}, Case{3, 3600},
                         Case{4, 3600}, Case{50, 3600}}) {
        EXPECT_EQ(items::cooldownLength(c.level), c.seconds) << "level " << c.level;
    }
}

// Minutes appear only above 60 s, so 60 stays 60" while 61 becomes 1'1". 845 s is 14 * 60 + 5,
// shown as 14'5" with no leading zero. There are no hours, and 0 gives an empty text.
TEST(ItemRemainingTimeText, MinutesAndSecondsWithoutPadding) {
    struct Case {
        int seconds;
        const char* text;
    };
    for (const Case c :
         {Case{0, ""}, Case{1, "1\""}, Case{45, "45\""}, Case{59, "59\""}, Case{60, "60\""},
          Case{61, "1'1\""}, Case{119, "1'59\""}, Case{120, "2'0\""}, Case{845, "14'5\""},
          Case{899, "14'59\""}, Case{3600, "60'0\""}}) {
        EXPECT_EQ(items::remainingTimeText(c.seconds), c.text) << c.seconds << " s";
    }
}

// The tick adds the frame time to `running`, and the cooldown ends once running + away reaches the
// length, 900 s at level 1. The first tick makes 850.5 + 49 = 899.5, just short; the second makes
// exactly 900.
TEST(ItemCooldownTick, EndsWhenRunningPlusAwayTimeReachTheLength) {
    double running = 850;
    int away = 49;
    int remaining = -1;
    EXPECT_FALSE(items::tickCooldown(1, 0.5f, running, away, remaining));
    EXPECT_EQ(remaining, 0) << "900 - 899.5 truncates to 0";
    // Reaching the length exactly is enough to end it. The end also zeroes both counters and sets
    // the remaining time back to a full length, so a remaining time of 0 is no sign of the end;
    // the return value is.
    EXPECT_TRUE(items::tickCooldown(1, 0.5f, running, away, remaining));
    EXPECT_EQ(running, 0);
    EXPECT_EQ(away, 0);
    EXPECT_EQ(remaining, 900);

    running = 0;
    // 77 is an arbitrary marker: any write to the remaining time at level 0 would replace it.
    remaining = 77;
    EXPECT_FALSE(items::tickCooldown(0, 5, running, away, remaining));
    EXPECT_EQ(running, 5) << "the clock still runs at level 0";
    EXPECT_EQ(remaining, 77) << "level 0 keeps the remaining time";
}

TEST(ItemCooldown, LevelZeroIsUsableAtOnceWithoutATime) {
    // The prepared start times are still "now" here, so level 0 alone makes the items usable.
    Session t(savedGame({{"clearATimes", 0}, {"swapTimes", 0}}));
    t.s.frames(1);
    for (const char* item : {"ClearA", "Swap"}) {
        EXPECT_TRUE(t.shown(std::string("Buttons/") + item + "/Usable")) << item;
        EXPECT_FALSE(t.shown(std::string("Buttons/") + item + "/Disabled")) << item;
        EXPECT_EQ(t.timeText(item), "") << item;
    }
    // Clear-A sounds its cue at once; swap leaves it to the sound holder's next frame.
    EXPECT_EQ(t.itemOkCues(), 1);
    t.s.frames(1);
    EXPECT_EQ(t.itemOkCues(), 2);
    t.s.frames(30);
    EXPECT_EQ(t.itemOkCues(), 2) << "the cue sounds once per change of face";
}

TEST(ItemCooldown, FifteenMinuteCooldownShowsItsRemainingTimeCountingDown) {
    // Only swap's start is moved back, so the two texts differ by the away time: 900 - 100 less
    // one frame is just under 800 s, cut to 799, which is 13'19".
    Session t(savedGame({{"swapStartTime", kNow - 100}}));
    t.s.frames(1);
    EXPECT_TRUE(t.shown("Buttons/ClearA/Disabled"));
    EXPECT_FALSE(t.shown("Buttons/ClearA/Usable"));
    EXPECT_EQ(t.timeText("ClearA"), "14'59\"");
    EXPECT_EQ(t.timeText("Swap"), "13'19\"") << "100 s were spent away from the game";
    t.s.frames(30);
    EXPECT_EQ(t.timeText("ClearA"), "14'58\"");
    // The controller's whole seconds match the text: 13 * 60 + 58 = 838.
    t.s.wait(60);
    EXPECT_EQ(t.timeText("ClearA"), "13'58\"");
    EXPECT_EQ(ItemClearA::_instance->itemTime, 838);
    EXPECT_EQ(t.itemOkCues(), 0);
}

TEST(ItemCooldown, EndsByTimeWithTheCueAndAnEmptyText) {
    // 898 of the 900 s are already spent, so 2 s remain; the first frame takes a little off and
    // the text cuts to 1".
    Session t(savedGame({{"startTime", kNow - 898}, {"swapStartTime", kNow - 898}}));
    t.s.frames(1);
    EXPECT_EQ(t.timeText("ClearA"), "1\"");
    // Outlasts the 2 s by about half a second, and the counters checked below still read 0 after
    // it.
    t.s.wait(2.5f);
    for (const char* item : {"ClearA", "Swap"}) {
        EXPECT_TRUE(t.shown(std::string("Buttons/") + item + "/Usable")) << item;
        EXPECT_FALSE(t.shown(std::string("Buttons/") + item + "/Disabled")) << item;
        EXPECT_EQ(t.timeText(item), "") << item;
    }
    EXPECT_EQ(t.itemOkCues(), 2);
    EXPECT_EQ(Game::_instance->clearATime, 0);
    EXPECT_EQ(Game::_instance->clearAGoTime, 0);
}

TEST(ItemCooldown, NoCueWhileTheGameOverPanelShows) {
    Session t(savedGame({{"startTime", kNow - 898}, {"swapStartTime", kNow - 898}}));
    t.s.frames(1);
    engine::Element* panel = ItemClearA::_instance->gameOverPanel;
    ASSERT_NE(panel, nullptr);
    // One panel must serve both controllers, or switching it on below would silence only one of
    // them.
    ASSERT_EQ(ItemSwap::_instance->gameOverPanel, panel);
    panel->setActive(true);
    t.s.wait(2.5f);
    // The panel holds back the sound only; the change to the usable face still happens.
    EXPECT_TRUE(t.shown("Buttons/ClearA/Usable"));
    EXPECT_TRUE(t.shown("Buttons/Swap/Usable"));
    EXPECT_EQ(t.itemOkCues(), 0);
}

TEST(ItemCooldown, PauseTimeCountsTowardsTheCooldown) {
    Session t(savedGame());
    t.s.frames(1);
    t.s.pause();
    // The pause is followed by a frame before the store is checked for exactly one write of each
    // pause time.
    t.s.frames(1);
    EXPECT_EQ(t.s.count("store clearATimeGo " + std::to_string(ItemClearA::_instance->tempTime)),
              1);
    EXPECT_EQ(t.s.count("store swapTimeGo " + std::to_string(ItemSwap::_instance->tempTime)), 1);
    // The clock moves while no frames run, so these 600 s can reach the cooldown only through the
    // pause and resume times.
    t.s.moveClock(600);
    t.s.resume();
    t.s.frames(1);
    // 900 s less 600 s paused and three frames.
    EXPECT_EQ(t.timeText("ClearA"), "4'59\"");
    EXPECT_EQ(t.timeText("Swap"), "4'59\"");
    EXPECT_FALSE(ItemClearA::_instance->isGoHome);
}

// A restart with the clock set back after using clear-A: the cooldown lasts longer by the
// set-back, by at most an hour; more than a day back starts it afresh. Never damage.
TEST(ItemCooldown, ARestartWithTheClockSetBackLastsLongerByAtMostAnHour) {
    // A set-back clock is modelled by a start time in the future. With 1800 s back, 900 + 1800
    // less one frame cuts to 2699 s, or 44'59". From 3600 s on the extra is held at an hour,
    // giving 74'59", and 86401 s, one second over a day, gives a plain 14'59" again.
    struct Case {
        int back;          // seconds the clock was set back since the item was used
        const char* text;  // the clear-A time shown after the first frame
    };
    const Case cases[] = {
        {0, "14'59\""},     {1800, "44'59\""},  {3600, "74'59\""},      {7200, "74'59\""},
        {86400, "74'59\""}, {86401, "14'59\""}, {3 * 86400, "14'59\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.back) + " s back");
        Session t(savedGame({{"startTime", kNow + c.back}}));
        t.s.frames(1);
        EXPECT_EQ(t.timeText("ClearA"), c.text);
        // The message after << is evaluated only when the check fails, so front() is not called on
        // an empty list.
        EXPECT_TRUE(t.s.traceLines("log error").empty()) << t.s.traceLines("log error").front();
    }
}

TEST(ItemCooldown, HugeClockStepsDuringAPauseAreHeldAtTheLimits) {
    struct Case {
        // A double, so that steps far beyond any integer time can be tried in both directions.
        double step;
        bool usable;  // a step forward ends the cooldown; one back makes it last "forever"
    };
    for (const Case c :
         {Case{1e308, true}, Case{1e12, true}, Case{-1e12, false}, Case{-1e308, false}}) {
        SCOPED_TRACE(c.step);
        Session t(savedGame());
        t.s.frames(1);
        t.s.pause();
        t.s.frames(1);
        t.s.moveClock(c.step);
        t.s.resume();
        t.s.frames(2);
        EXPECT_EQ(t.shown("Buttons/ClearA/Usable"), c.usable);
        EXPECT_EQ(t.shown("Buttons/Swap/Usable"), c.usable);
        if (!c.usable) {
            // A clock before 1970 reads as 1970: the cooldown lasts until the clock is back,
            // counted without wrapping.
            const int untilBack = 900 + (kNow - 1);
            // The expected value is 1,800,000,899, which still fits a 32-bit int; a wrapped count
            // would fall far below it. The one second of slack covers the fraction lost to the
            // frames run.
            EXPECT_GE(ItemClearA::_instance->itemTime, untilBack - 1) << "held, not wrapped";
            EXPECT_LE(ItemClearA::_instance->itemTime, untilBack);
            EXPECT_GE(ItemSwap::_instance->itemTime, untilBack - 1);
        }
        // Undoes the step and runs one more frame. No expectation follows, so this part only has
        // to get through.
        t.s.moveClock(-c.step);
        t.s.frames(1);
    }
}

TEST(ItemCooldown, RepeatedPauseOrResumeNotificationsCountOnce) {
    Session t(savedGame());
    t.s.frames(1);
    t.s.pause();
    t.s.frames(1);
    t.s.moveClock(300);
    // If this replaced the first pause time, only the second 300 s would count and the text would
    // read 9'59".
    t.s.pause();  // a second pause keeps the first pause time
    t.s.frames(1);
    t.s.moveClock(300);
    t.s.resume();
    // If this added the 600 s again, 1200 s would exceed the 900 s length and the item would be
    // usable.
    t.s.resume();  // a second resume adds nothing
    t.s.frames(1);
    EXPECT_EQ(t.timeText("ClearA"), "4'59\"");
}

TEST(ItemCooldown, FifteenMinutesAwayMakesTheItemUsableAtStart) {
    // Clear-A sits exactly on the 900 s limit, and swap goes 100 s over it to show what happens to
    // the surplus.
    Session t(savedGame({{"startTime", kNow - 900}, {"swapStartTime", kNow - 1000}}));
    t.s.frames(1);
    for (const char* item : {"ClearA", "Swap"}) {
        EXPECT_TRUE(t.shown(std::string("Buttons/") + item + "/Usable")) << item;
        EXPECT_FALSE(t.shown(std::string("Buttons/") + item + "/Disabled")) << item;
    }
    // The away time keeps only what is left over a whole cooldown.
    EXPECT_EQ(Game::_instance->clearAGoTime, 0);
    EXPECT_EQ(Game::_instance->swapGoTime, 100);
    // Swap's cue comes a frame after its face changes, so both cues can be counted only now.
    t.s.frames(1);
    EXPECT_EQ(t.itemOkCues(), 2);
}

TEST(ItemCooldown, AwayLessThanTheCooldownKeepsTheItemDisabled) {
    // 899 s would nearly end a level 1 cooldown; at level 2, 1800 - 899 = 901 s remain, and two
    // frames bring that to 15'0".
    Session t(savedGame({{"startTime", kNow - 899}, {"clearATimes", 2}}));
    t.s.frames(2);
    EXPECT_TRUE(t.shown("Buttons/ClearA/Disabled"));
    EXPECT_EQ(t.timeText("ClearA"), "15'0\"") << "level 2 lasts 30 minutes";
    EXPECT_EQ(t.itemOkCues(), 0);
}

// When the video offer shows, by the availability poll (step at whole minutes) or by the cell
// tap's flag.
struct OfferCase {
    const char* name;
    // Stored for both items; a value above 0 holds the offer back even when a video is ready and
    // the flag is set.
    int countdown;
    bool videoReady;
    // Sets both items' flags on the game directly, in place of a real tap on a cell.
    bool cellTapFlag;
    int videosLeft;
    bool offerShown;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in OfferCase's namespace.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const OfferCase& c, std::ostream* os) {
    *os << c.name;
}

class VideoOffer : public testing::TestWithParam<OfferCase> {};

TEST_P(VideoOffer, FollowsCountdownAvailabilityAndVideoCount) {
    const OfferCase& c = GetParam();
    // The video counts are today's stored ones.
    const engine::LocalDate today = engine::localDateAt(kNow);
    // The stored date is derived from kNow, the session's own clock, so the video counts belong to
    // the day the session starts on.
    app::SessionOptions o = savedGame({{"iCACountdown", c.countdown},
                                       {"swapCountdown", c.countdown},
                                       {"Year", today.year},
                                       {"Month", today.month},
                                       {"Day", today.day},
                                       {"iCAAdtimes", c.videosLeft},
                                       {"swapAdtimes", c.videosLeft}});
    o.firstVideoReady = c.videoReady;
    Session t(std::move(o));
    Game& game = *Game::_instance;
    // Set after the session has built the game and before its first frame, so the controllers see
    // the flags from the start.
    game.iCAAdsIsOK = game.swapAdsIsOK = c.cellTapFlag;
    t.s.frames(3);
    EXPECT_EQ(t.shown("Buttons/ClearA/Disabled/Offer"), c.offerShown) << "clear-A";
    EXPECT_EQ(t.shown("Buttons/Swap/Disabled/Offer"), c.offerShown) << "swap";
}

// The case names become part of the test names, so they must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, VideoOffer,
    testing::Values(OfferCase{"CountdownHoldsBackBoth", 5, true, true, 5, false},
                    OfferCase{"PollShowsIt", 0, true, false, 5, true},
                    OfferCase{"CellTapFlagShowsIt", 0, false, true, 5, true},
                    OfferCase{"NoVideosLeftStopsTheFlag", 0, false, true, 0, false},
                    // The poll itself does not look at the count, but the day's last video spent
                    // hides whatever it shows before it is drawn.
                    OfferCase{"NoVideosLeftHidesWhatThePollShows", 0, true, false, 0, false},
                    OfferCase{"NothingAvailable", 0, false, false, 5, false}),
    [](const testing::TestParamInfo<OfferCase>& param) { return param.param.name; });

TEST(ItemCooldown, PollAsksForAVideoOnlyAtWholeMinutes) {
    // 30 s away leaves 870 s, or 14'30", midway between two whole minutes.
    Session t(savedGame({{"startTime", kNow - 30}}));
    t.s.frames(2);
    // Made ready only after the first frames: a video ready from the start raises the offer in the
    // first frame whatever time is left, as OfferHidesWhenTheItemIsUsable shows.
    t.s.firstVideo().setReady(true);
    t.s.wait(20);
    EXPECT_EQ(t.timeText("ClearA"), "14'9\"");
    EXPECT_FALSE(t.shown("Buttons/ClearA/Disabled/Offer"));
    // Carries the countdown from 14'9" past 14'0", the whole minute at which the poll asks again.
    t.s.wait(10);
    EXPECT_TRUE(t.shown("Buttons/ClearA/Disabled/Offer")) << "at 14'0\"";
}

TEST(ItemCooldown, SecondServiceVideoAlsoCountsAsAvailable) {
    app::SessionOptions o = savedGame();
    o.secondVideoLoads = true;
    Session t(std::move(o));
    t.s.frames(2);  // the start step's load is answered in the second frame
    EXPECT_FALSE(t.shown("Buttons/ClearA/Disabled/Offer"));
    // The load was answered too late for the first frame, so the offer has to wait for the next
    // whole minute, 14'0", which this passes.
    t.s.wait(60);
    EXPECT_TRUE(t.shown("Buttons/ClearA/Disabled/Offer"));
    EXPECT_TRUE(t.shown("Buttons/Swap/Disabled/Offer"));
}

TEST(ItemCooldown, SwapActivationHoldsBackItsOffer) {
    app::SessionOptions o = savedGame();
    o.firstVideoReady = true;
    Session t(std::move(o));
    t.s.frames(1);
    // The ready video has raised both offers in the first frame. Hiding them by hand means that
    // one seen later was raised anew.
    t.at("Buttons/ClearA/Disabled/Offer").setActive(false);
    t.at("Buttons/Swap/Disabled/Offer").setActive(false);
    ItemSwap::_instance->ActivationBack = true;
    Game::_instance->swapAdsIsOK = true;
    // Passes 14'0", so the poll runs too. Clear-A's offer coming back proves that it did, and
    // swap's stays hidden despite its flag.
    t.s.wait(61);
    EXPECT_FALSE(t.shown("Buttons/Swap/Disabled/Offer"));
    EXPECT_TRUE(t.shown("Buttons/ClearA/Disabled/Offer"));
}

TEST(ItemCooldown, OfferHidesWhenTheItemIsUsable) {
    app::SessionOptions o = savedGame({{"startTime", kNow - 898}});
    o.firstVideoReady = true;
    Session t(std::move(o));
    t.s.frames(1);
    EXPECT_TRUE(t.shown("Buttons/ClearA/Disabled/Offer"));
    t.s.wait(2.5f);
    EXPECT_TRUE(t.shown("Buttons/ClearA/Usable"));
    // The offer's own flag must be cleared, since `shown` does not look at the hidden Disabled
    // face above it.
    EXPECT_FALSE(t.shown("Buttons/ClearA/Disabled/Offer"));
}

TEST(ItemCooldown, CountdownsComeFromTheStore) {
    // Two different values, so that mixed-up keys would show.
    Session t(savedGame({{"iCACountdown", 42}, {"swapCountdown", 7}}));
    t.s.frames(1);
    EXPECT_EQ(ItemClearA::_instance->iCACountdown, 42);
    EXPECT_EQ(ItemSwap::_instance->swapCountdown, 7);
}

// The item bar's layouts: the scene's row serves the game; only a first run moves it.
TEST(ItemBarLayout, RunWithTheTutorialFinishedKeepsTheScenePositions) {
    Session t(savedGame());
    ItemClearA& controller = *t.at("Buttons").getComponent<ItemClearA>();
    ASSERT_NE(controller.scoreUi, nullptr);
    // Copied before the first frame, so the later comparison is with the position the scene gave
    // it.
    const engine::Vec3 score = controller.scoreUi->localPosition;
    t.s.frames(3);
    EXPECT_EQ(t.at("Buttons/ClearA").localPosition, (engine::Vec3{-38, -830, 1}));
    EXPECT_EQ(t.at("Buttons/Swap").localPosition, (engine::Vec3{-338, -830, 1}));
    EXPECT_EQ(t.at("Buttons/Next").localPosition, (engine::Vec3{348, -830, 1}));
    EXPECT_EQ(controller.scoreUi->localPosition, score);
}

TEST(ItemBarLayout, FirstRunMovesTheBarAwayForTheTutorialAndBackAfterIt) {
    // Empty options store nothing, which makes this a first run with the tutorial still to come.
    Session t(app::SessionOptions{});
    t.s.frames(1);
    ItemClearA& controller = *ItemClearA::_instance;
    EXPECT_EQ(t.at("Buttons/ClearA").localPosition, (engine::Vec3{-38, -1100, 1}));
    EXPECT_EQ(t.at("Buttons/Swap").localPosition, (engine::Vec3{-338, -1100, 1}));
    EXPECT_EQ(t.at("Buttons/Next").localPosition, (engine::Vec3{348, -1100, 1}));
    EXPECT_EQ(controller.scoreUi->localPosition, (engine::Vec3{-540, 0, 1}));

    Game::_instance->teached = 1;  // what the tutorial's finish does
    t.s.frames(1);
    // The bar comes back to -850, not to the scene's -830, so the layout after a tutorial can be
    // told from the untouched one. Only y changes; each button keeps its x.
    EXPECT_EQ(t.at("Buttons/ClearA").localPosition, (engine::Vec3{-38, -850, 1}));
    EXPECT_EQ(t.at("Buttons/Swap").localPosition, (engine::Vec3{-338, -850, 1}));
    EXPECT_EQ(t.at("Buttons/Next").localPosition, (engine::Vec3{348, -850, 1}));
    EXPECT_EQ(controller.scoreUi->localPosition, (engine::Vec3{-540, -960, 1}));
}

// The item bar in a scene without a board controller (the scene builder allows it): the
// controllers start, run, and hear pauses without reaching for one.
class ItemBarWithoutABoard : public toolkit_test::BareSceneTest {};

TEST_F(ItemBarWithoutABoard, RunsAndPausesWithoutTheBoardController) {
    const scene::SceneOptions options;
    // Builds the item bar alone, so no Game comes into being.
    built([&] {
        scene::SceneParts parts{scene_, options};
        scene::buildItemsPart(parts);
    });
    // A game left over from elsewhere would make the rest of the test prove nothing.
    ASSERT_EQ(Game::_instance, nullptr);
    frames(2);
    // The pause is only queued here; the frame after it lets the controllers hear it.
    scene_.queuePause(true);
    frames(1);
    scene_.queuePause(false);
    frames(2);
    ASSERT_NE(ItemClearA::_instance, nullptr);
    ASSERT_NE(ItemSwap::_instance, nullptr);
    EXPECT_TRUE(scene_.find("Buttons/ClearA/Disabled")->activeSelf()) << "faces as built";
    EXPECT_FALSE(ItemClearA::_instance->isGoHome);
    EXPECT_TRUE(store_->values().empty()) << "nothing to store without a game";
}

}  // namespace
