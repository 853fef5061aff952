// The restart of the game-over panel and the next-step button: what a restart resets and keeps,
// the cooldown start it moves past 900 seconds, the video of every third restart, the captions,
// and the skip with its countdowns and its cancel of an armed swap.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "game/screens/next.h"
#include "game/screens/restart.h"
#include "game/services/ad_mob_mediation.h"
#include "item_session_fixture.h"

namespace {

using namespace item_test;
using board_test::gridAt;
using board_test::isPreviewAt;
using engine::Vec3;

// A full board: the game is over in the first frame.
Stored finishedGame(Stored changes = {}) {
    Stored stored = board_test::boardWithEmptyTail(0);
    stored["bestScore"] = 500;
    stored["score"] = 320;
    // The changes go in last, so a case can replace the score of 320 or the best of 500 as well as
    // add keys.
    for (const auto& [key, value] : changes)
        stored[key] = value;
    return stored;
}

// Runs until the restart button has slid in and can be tapped.
void waitForThePanel(Play& play) {
    // A failed ASSERT in a helper returns from the helper alone, so the calling test would still
    // run on to its own checks.
    ASSERT_TRUE(play.shown("GameOver"));
    play.s.wait(1.0f);
    // The position is compared exactly: a button still on its way fails here, before a tap could
    // miss it.
    ASSERT_EQ(play.at("GameOver/Restart").localPosition, (Vec3{0, -400, 0}));
}

Restart& restartOf(Play& play) {
    return *play.at("GameOver/Restart").getComponent<Restart>();
}

// The levels (2 and 3) and the countdowns (7 and 9) differ between the items, so a reset that
// mixes the two up shows. Both cooldowns began 100 seconds ago, which leaves the items disabled
// until the restart.
TEST(Restart, DealsANewGameAndResetsThePanelAndTheItems) {
    Play play(finishedGame({{"clearATimes", 2},
                            {"swapTimes", 3},
                            {"startTime", kNow - 100},
                            {"swapStartTime", kNow - 100},
                            {"iCACountdown", 7},
                            {"swapCountdown", 9}}));
    Game& g = play.game();
    waitForThePanel(play);
    ASSERT_TRUE(play.shown("Buttons/ClearA/Disabled"));
    // The flags must be up before the tap, or finding them down afterwards would prove nothing
    // about the reset.
    ASSERT_TRUE(g.gameOverTextCome && g.nowSocreCome && g.bestCome && g.gameOverBG);
    ASSERT_GT(g.overTime, 0.5f);
    play.s.clearTrace();
    play.tap("GameOver/Restart");

    // The click is compared as the first cue, since the restart itself has a cue of its own.
    EXPECT_EQ(play.cues().front(), "cue click");
    EXPECT_EQ(g.isGameOver, 0);
    EXPECT_EQ(play.s.count("store isGameOver 0"), 1);
    EXPECT_FALSE(play.shown("GameOver"));
    EXPECT_EQ(g.gameOverTxt->localPosition, (Vec3{-27, 0, 0}));
    EXPECT_EQ(g.nowScorePanel->localPosition, (Vec3{540, 1548, 0}));
    EXPECT_EQ(g.bestScorePanel->localPosition, (Vec3{540, 1404, 0}));
    EXPECT_EQ(g.buttonRate->localPosition, (Vec3{-1000, -801, 0}));
    EXPECT_EQ(g.buttonRank->localPosition, (Vec3{-1000, -801, 0}));
    // The list holds copies taken after the tap. A failure prints just "flag", so look the values
    // up one by one to find which was left up.
    for (bool flag :
         {g.gameOverTextCome, g.nowSocreCome, g.bestCome, g.gameOverBG, g.rankCome, g.rateCome,
          restartOf(play).isCome, g.canMerge, g.isChecked, g.isLonelyAll, g.isNoMerge}) {
        EXPECT_FALSE(flag);
    }
    EXPECT_EQ(g.overTime, 0);
    EXPECT_FLOAT_EQ(g.bestPad->color().a, 0.5f);

    // A new deal, scored from 0; the best score stays.
    EXPECT_GE(g.nullGrids, 20);
    EXPECT_EQ(g.score, 0);
    EXPECT_EQ(play.stored("score"), 0);
    EXPECT_EQ(g.bestScore, 500);
    EXPECT_EQ(play.stored("bestScore"), 500);
    // A cell is stored under its number as the key, and the whole new deal must be written: a key
    // left from the finished board would bring an old letter back.
    for (int cell = 0; cell < 25; ++cell) {
        EXPECT_EQ(play.stored(std::to_string(cell)), g.gridAll[cell]) << cell;
    }

    // Both items usable at level 0; the countdowns and video counts are left alone.
    EXPECT_EQ(g.clearATimes, 0);
    EXPECT_EQ(g.swapTimes, 0);
    EXPECT_EQ(play.s.count("store clearATimes 0"), 1);
    EXPECT_EQ(play.s.count("store swapTimes 0"), 1);
    EXPECT_TRUE(play.shown("Buttons/ClearA/Usable"));
    EXPECT_FALSE(play.shown("Buttons/ClearA/Disabled"));
    EXPECT_TRUE(play.shown("Buttons/Swap/Usable"));
    EXPECT_FALSE(play.shown("Buttons/Swap/Disabled"));
    // The values alone would not show a rewrite with the same number, so the writes are counted
    // too.
    EXPECT_EQ(play.clearA().iCACountdown, 7);
    EXPECT_EQ(play.swap().swapCountdown, 9);
    EXPECT_EQ(play.writesOf("iCACountdown") + play.writesOf("swapCountdown"), 0);
    EXPECT_EQ(play.writesOf("iCAAdtimes") + play.writesOf("swapAdtimes"), 0);
    // The items' own updates run during these two seconds. They could disable the button again if
    // a level or cooldown of the old game were still in force.
    play.s.wait(2);
    EXPECT_TRUE(play.shown("Buttons/ClearA/Usable")) << "level 0 keeps it usable";
}

// A restart starts the clear-A cooldown again only when more than 900 seconds of it are left.
TEST(Restart, MovesTheCooldownStartOnlyPast900SecondsLeft) {
    // The two values on either side of the limit: at 900 the start stays, at 901 it moves.
    for (const int left : {900, 901}) {
        SCOPED_TRACE(std::to_string(left) + " s left");
        // With 894 seconds already gone, the time left begins just above the limit, so a short run
        // of frames brings it down to the value wanted.
        Play play(finishedGame({{"clearATimes", 2}, {"swapTimes", 0}, {"startTime", kNow - 894}}));
        Game& g = play.game();
        waitForThePanel(play);
        // Going frame by frame stops at the first frame that shows the wanted value. The cap of
        // 300 ends the loop if the time does not fall, and the next assertion then fails.
        for (int frame = 0; frame < 300 && play.clearA().itemTime > left; ++frame) {
            play.s.frames(1);
        }
        ASSERT_EQ(play.clearA().itemTime, left);
        play.s.clearTrace();
        // Read before the tap, as the new start must be the clock's value at the moment of the
        // restart.
        const std::int32_t now = play.now();
        play.tap("GameOver/Restart");
        if (left > 900) {
            EXPECT_EQ(g.startTime, now);
            EXPECT_EQ(play.s.count("store startTime " + std::to_string(now)), 1);
        } else {
            // At exactly 900 the old start is kept and not even written again, though the item is
            // usable all the same because its level went back to 0.
            EXPECT_EQ(g.startTime, kNow - 894);
            EXPECT_EQ(play.writesOf("startTime"), 0);
        }
        EXPECT_EQ(play.writesOf("swapStartTime"), 0) << "the swap item had no cooldown";
        EXPECT_TRUE(play.shown("Buttons/ClearA/Usable"));
    }
}

// Which video each of six restarts plays. `from`: the restart from which the services have
// their videos (1: from the start).
struct CycleCase {
    // This is also the end of the test's name, so it may hold only characters that GoogleTest
    // allows there: no spaces or dashes.
    const char* name;
    // Both switches are applied at restart `from`; until then neither service has a video to show.
    bool firstReady;
    bool secondLoads;
    int from;
    // Entry `number - 1` is the total after that restart: {0, 0, 1, 1, 1, 2} means one video at
    // the third restart and one at the sixth.
    std::vector<int> firstShown;   // cumulative, after each restart
    std::vector<int> secondShown;  // cumulative, after each restart
};

// GoogleTest finds this by its name and prints the case with it; otherwise a failure would show
// the struct as raw bytes.
void PrintTo(const CycleCase& c, std::ostream* os) {
    *os << c.name;
}

class RestartVideo : public testing::TestWithParam<CycleCase> {};

// The handler is called directly six times in one session, so the panel need not come up again
// between restarts.
TEST_P(RestartVideo, EveryThirdRestartPlaysOneThatGrantsNothing) {
    const CycleCase& c = GetParam();
    // With both countdowns at 0, a reward given by mistake would show as a stored 100.
    Play play(finishedGame({{"iCACountdown", 0}, {"swapCountdown", 0}}));
    Restart& restart = restartOf(play);
    play.s.clearTrace();
    for (int number = 1; number <= 6; ++number) {
        SCOPED_TRACE("restart " + std::to_string(number));
        if (number == c.from) {
            play.s.firstVideo().setReady(c.firstReady);
            play.s.secondVideo().setLoadsSucceed(c.secondLoads);
            // A failed load is not tried again by itself, so the second service has to be asked
            // once more after its switch changes. The frame that follows brings the answer.
            AdMobMediation::_instance->RequestRewardBasedVideo();
            play.s.frames(1);
        }
        // True when this restart should raise the second service's total. In the first case the
        // third restart compares 0 with 1 and expects a video; the fourth compares 1 with 1 and
        // does not.
        const bool secondPlays = play.s.secondVideo().shownCount() < c.secondShown[number - 1];
        restart.onclicked();
        // The flag is up just while a video of the second service is pending. One from the first
        // service leaves it down.
        EXPECT_EQ(play.game().isRestarting, secondPlays);
        // The first frame ends the video and requests the next one, and the second answers that
        // load, so a video is there again for the sixth restart.
        play.s.frames(2);
        EXPECT_EQ(play.s.firstVideo().shownCount(), c.firstShown[number - 1]);
        EXPECT_EQ(play.s.secondVideo().shownCount(), c.secondShown[number - 1]);
        EXPECT_FALSE(play.game().isRestarting);
    }
    // The count is back at 0 after the sixth restart in all three cases, so it also starts over at
    // a third restart that found no video.
    EXPECT_EQ(restart.playTimes, 0);
    EXPECT_FALSE(AdMobMediation::_instance->isRewarded);
    EXPECT_EQ(play.s.count("store iCACountdown 100") + play.s.count("store swapCountdown 100"), 0)
        << "a restart video grants nothing";
    EXPECT_EQ(play.writesOf("iCAAdtimes") + play.writesOf("swapAdtimes"), 0);
    EXPECT_FALSE(play.shown("AdError"));
}

// The second service is preferred when both have a video, and the first steps in when the second's
// loads fail. In the last case videos arrive at restart 4: a postponed one would play right then,
// but the totals stay 0 until restart 6.
INSTANTIATE_TEST_SUITE_P(
    Cases, RestartVideo,
    testing::Values(
        CycleCase{"SecondServiceFirst", true, true, 1, {0, 0, 0, 0, 0, 0}, {0, 0, 1, 1, 1, 2}},
        CycleCase{
            "FirstWhenTheSecondHasNone", true, false, 1, {0, 0, 1, 1, 1, 2}, {0, 0, 0, 0, 0, 0}},
        CycleCase{"NoneAtTheThirdIsDroppedNotPostponed",
                  true,
                  true,
                  4,
                  {0, 0, 0, 0, 0, 0},
                  {0, 0, 0, 0, 0, 1}}),
    [](const testing::TestParamInfo<CycleCase>& param) { return param.param.name; });

TEST(Restart, CaptionsInThePlayersLanguage) {
    struct Case {
        const char* language;
        const char* restart;
        const char* headline;
        const char* next;
    };
    for (const Case c : {Case{"English", "Play again", "No more room!", "Next"},
                         Case{"ChineseSimplified", "再来一局", "无法再合!", "下一步"},
                         Case{"ChineseTraditional", "再來一局", "無法再合!", "下一步"},
                         Case{"Japanese", "もう一度", "グリッドはない!", "次に"}}) {
        SCOPED_TRACE(c.language);
        Play play(finishedGame(), {}, c.language);
        EXPECT_EQ(restartOf(play).next->text(), c.restart);
        EXPECT_EQ(restartOf(play).noMerge->text(), c.headline);
        EXPECT_EQ(play.textAt("Buttons/Next/Caption"), c.next);
    }
}

// A game with the preview letters "B" in cell 12 and "A" in cell 20.
Stored gameWithPreviews(int clearACountdown, int swapCountdown) {
    // The previews are in cell 14 at level 2 and in cell 20 at level 1; the skip test reads these
    // same cells and levels back.
    Stored stored = itemGame(lettersWithAPair(), 0, {{14, 2}, {20, 1}});
    stored["iCACountdown"] = clearACountdown;
    stored["swapCountdown"] = swapCountdown;
    return stored;
}

TEST(Next, SkipMakesThePreviewsRealAndDrawsNewOnes) {
    Play play(gameWithPreviews(0, 0));
    Game& g = play.game();
    ASSERT_TRUE(isPreviewAt(14));
    ASSERT_TRUE(isPreviewAt(20));
    const int emptyBefore = g.nullGrids;
    // Raised by hand, so that finding them down after the tap is the work of the skip.
    g.mayMerge = true;
    g.reminded = true;
    g.isNoMerge = true;
    CommonCode::Tween* press = play.at("Buttons/Next").getComponent<Next>()->_tweenScale;
    ASSERT_FALSE(press->enabled());
    play.s.clearTrace();
    play.tap("Buttons/Next");

    EXPECT_EQ(g.gridAll[14], 2);
    EXPECT_EQ(g.gridAll[20], 1);
    EXPECT_FLOAT_EQ(board_test::alphaAt(14), 1);
    EXPECT_EQ(play.s.count("store 14 2"), 1);
    EXPECT_EQ(play.s.count("store 20 1"), 1);
    int previews = 0;
    for (int cell = 0; cell < 25; ++cell)
        previews += isPreviewAt(cell);
    EXPECT_EQ(previews, 2) << "two new preview letters";
    // Preview cells count as empty: the two letters that became real lower the number by 2, and
    // the two new previews do not lower it further.
    EXPECT_EQ(g.nullGrids, emptyBefore - 2);
    // The whole list is compared, so a cancel cue without an armed swap would fail here.
    EXPECT_EQ(play.cues(), (std::vector<std::string>{"cue button"}));
    EXPECT_TRUE(g.isOverStep);
    EXPECT_FALSE(g.mayMerge);
    EXPECT_FALSE(g.reminded);
    EXPECT_FALSE(g.isNoMerge);
    // The step timer starts again at the skip; the small bound leaves room for frame time.
    EXPECT_LT(g.stepTime, 0.1f);
    EXPECT_TRUE(press->enabled()) << "the press animation plays";
    EXPECT_EQ(play.writesOf("score"), 0) << "a skip costs and scores nothing";
}

TEST(Next, SkipRemovesTheHandPointer) {
    // Stuck with two empty cells that touch: the hand points at the next-step button.
    std::map<int, int> letters;
    // The level is 1 + (row + 2 * column) % 5. Neighbours in a row differ by 2 and in a column by
    // 1, modulo 5, so no two are equal and nothing can merge. Cell 12, for example, gets 1 + 6 % 5
    // = 2.
    for (int cell = 0; cell < 23; ++cell)
        letters[cell] = 1 + (cell / 5 + 2 * (cell % 5)) % 5;
    Play play(itemGame(letters, 0));
    play.s.wait(4.2f);
    ASSERT_TRUE(play.game().click);
    // A reference of the test's own: it turns false when the element is gone, while the game's
    // field could also have been merely cleared.
    engine::ElementRef hand = play.game().click;
    play.tap("Buttons/Next");
    EXPECT_FALSE(hand);
}

TEST(Next, SkipLowersOnlyTheCountdownsAbove0) {
    struct Case {
        int clearA, swap;
        int clearAWrites, swapWrites;
    };
    // The last case goes from 1 to 0 and from 100 to 99: reaching 0 is still written, but a
    // countdown already at 0 is not.
    for (const Case c : {Case{0, 0, 0, 0}, Case{3, 0, 1, 0}, Case{1, 100, 1, 1}}) {
        SCOPED_TRACE(std::to_string(c.clearA) + " / " + std::to_string(c.swap));
        Play play(gameWithPreviews(c.clearA, c.swap));
        play.s.clearTrace();
        play.tap("Buttons/Next");
        EXPECT_EQ(play.writesOf("iCACountdown"), c.clearAWrites);
        EXPECT_EQ(play.writesOf("swapCountdown"), c.swapWrites);
        EXPECT_EQ(play.clearA().iCACountdown, c.clearA > 0 ? c.clearA - 1 : 0);
        EXPECT_EQ(play.swap().swapCountdown, c.swap > 0 ? c.swap - 1 : 0);
        EXPECT_EQ(play.stored("iCACountdown"), play.clearA().iCACountdown);
        EXPECT_EQ(play.stored("swapCountdown"), play.swap().swapCountdown);
    }
}

TEST(Next, SkipCancelsAnArmedSwap) {
    Play play(gameWithPreviews(0, 0));
    Game& g = play.game();
    play.tap("Buttons/Swap");
    // The first tap on a letter after arming selects it, so the skip finds a half-made swap to
    // undo.
    play.tapCell(3);
    ASSERT_EQ(g.selectNum, 1);
    play.s.clearTrace();
    play.tap("Buttons/Next");
    // The button's cue comes first, then that of the cancelled swap.
    EXPECT_EQ(play.cues(), (std::vector<std::string>{"cue button", "cue cancle"}));
    EXPECT_FALSE(g.swapIsActivation);
    EXPECT_EQ(g.selectNum, 0);
    EXPECT_FALSE(gridAt(3).back->activeSelf());
    EXPECT_TRUE(play.shown("Buttons/Swap/Usable"));
    EXPECT_FALSE(play.shown("Buttons/Swap/Activation"));
    EXPECT_FALSE(g.tipText->element().activeSelf());
    EXPECT_EQ(g.swapTimes, 0) << "nothing charged";

    // If the swap were still armed, this tap would go to it and cell 12 would not turn into a
    // merged letter.
    play.tapCell(12);
    play_test::landMove(play.s);
    EXPECT_EQ(g.gridAll[12], 2) << "the next tap on an empty cell merges";
}

}  // namespace
