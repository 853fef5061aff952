// The clear-A item's use through its button: which cells it empties, what it stores and
// charges, the cooldown each use starts, and the refusals that charge nothing.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/items/item_clear_a_func.h"
#include "item_session_fixture.h"

namespace {

using namespace item_test;
using board_test::gridAt;
using board_test::isPreviewAt;

// Three "A" (cells 2, 9, 17) among other letters, and a faded preview "A" in the empty cell 6.
Stored threeAGame(int level) {
    return itemGame({{0, 5}, {2, 1}, {4, 2}, {9, 1}, {12, 3}, {17, 1}, {21, 2}}, level, {{6, 1}});
}

CommonCode::Tween* refusalOf(Play& play, const std::string& face) {
    return play.at("Buttons/ClearA/" + face).getComponent<ItemClearAFunc>()->_tweenPos;
}

TEST(ClearAItem, EmptiesExactlyTheAAndChargesOneUse) {
    Play play(threeAGame(0));
    Game& g = play.game();
    ASSERT_TRUE(play.shown("Buttons/ClearA/Usable"));
    const board::Board before = g.gridAll;
    const int emptyBefore = g.nullGrids;
    g.mayMerge = true;  // the idle prompt's state, reset by the step
    g.stepTime = 2;
    play.s.clearTrace();
    const std::int32_t now = play.now();
    play.tap("Buttons/ClearA");

    std::set<int> strayA;
    for (int cell = 0; cell < 25; ++cell) {
        const int expected = before[cell] == 1 ? 0 : before[cell];
        EXPECT_EQ(g.gridAll[cell], expected) << "cell " << cell;
        EXPECT_EQ(gridAt(cell).gridValue, expected) << "cell " << cell;
        EXPECT_EQ(play.writesOf(std::to_string(cell)), before[cell] == 1 ? 1 : 0) << cell;
        if (gridAt(cell).flyA) strayA.insert(cell);
    }
    EXPECT_EQ(strayA, (std::set<int>{2, 9, 17}));
    for (int cell : {2, 9, 17})
        EXPECT_EQ(play.stored(std::to_string(cell)), 0);
    EXPECT_EQ(g.nullGrids, emptyBefore + 3);
    EXPECT_TRUE(isPreviewAt(6)) << "a faded preview letter is not on the board";

    EXPECT_EQ(play.cues(), (std::vector<std::string>{"cue button", "cue clear"}));
    EXPECT_EQ(g.clearATimes, 1);
    EXPECT_EQ(play.stored("clearATimes"), 1);
    EXPECT_EQ(g.startTime, now);
    EXPECT_EQ(play.stored("startTime"), now);
    EXPECT_TRUE(play.shown("Buttons/ClearA/Disabled"));
    EXPECT_FALSE(play.shown("Buttons/ClearA/Usable"));
    EXPECT_TRUE(g.isOverStep);
    EXPECT_FALSE(g.mayMerge);
    EXPECT_LT(g.stepTime, 0.1f);
    EXPECT_EQ(play.at("Buttons/ClearA/Usable").getComponent<ItemClearAFunc>()->noA, 0);
    EXPECT_EQ(play.writesOf("score"), 0) << "a clear scores nothing";
    EXPECT_EQ(play.writesOf("NumNext1"), 0) << "and deals no letters";

    play.s.wait(1.1f);
    for (int cell : {2, 9, 17})
        EXPECT_FALSE(gridAt(cell).flyA) << "stray A gone after 1 s";
}

// Each use starts the cooldown of the new level: 15, 30, then 60 minutes (and 60 after that).
TEST(ClearAItem, EachUseStartsTheNextLongerCooldown) {
    struct Case {
        int levelBefore;
        int seconds;
    };
    for (const Case c : {Case{0, 900}, Case{1, 1800}, Case{2, 3600}, Case{5, 3600}}) {
        SCOPED_TRACE("level " + std::to_string(c.levelBefore));
        Stored stored = threeAGame(c.levelBefore);
        stored["startTime"] = kNow - 100000;  // the last cooldown ended long ago
        Play play(stored);
        ASSERT_TRUE(play.shown("Buttons/ClearA/Usable"));
        play.tap("Buttons/ClearA");
        EXPECT_EQ(play.game().clearATimes, c.levelBefore + 1);
        play.s.frames(1);
        EXPECT_EQ(play.clearA().itemTime, c.seconds - 1);

        // Away for all but two seconds of it.
        play.s.pause();
        play.s.frames(1);
        play.s.moveClock(c.seconds - 2);
        play.s.resume();
        play.s.frames(1);
        EXPECT_TRUE(play.shown("Buttons/ClearA/Disabled"));
        EXPECT_EQ(play.textAt("Buttons/ClearA/Disabled/Time"), "1\"");
        play.s.wait(2);
        EXPECT_TRUE(play.shown("Buttons/ClearA/Usable"));
    }
}

TEST(ClearAItem, BoardWithoutAnARefusesAndChargesNothing) {
    Play play(itemGame({{0, 5}, {4, 2}, {12, 3}}, 0, {{6, 1}}));
    Game& g = play.game();
    CommonCode::Tween* refusal = refusalOf(play, "Usable");
    ASSERT_FALSE(refusal->enabled());
    const board::Board before = g.gridAll;
    play.s.clearTrace();
    play.tap("Buttons/ClearA");
    EXPECT_EQ(play.cues(), (std::vector<std::string>{"cue button"}));
    EXPECT_TRUE(refusal->enabled()) << "the refusal animation plays";
    EXPECT_EQ(g.gridAll, before);
    EXPECT_EQ(g.clearATimes, 0);
    EXPECT_TRUE(play.s.traceLines("store ").empty());
    EXPECT_TRUE(play.shown("Buttons/ClearA/Usable"));
    EXPECT_EQ(play.at("Buttons/ClearA/Usable").getComponent<ItemClearAFunc>()->noA, 0);
    EXPECT_FALSE(g.haveFlyA);

    // The shake ends where the face belongs.
    float widest = 0;
    for (int frame = 0; frame < 15; ++frame) {
        play.s.frames(1);
        widest = std::max(widest, std::abs(play.at("Buttons/ClearA/Usable").localPosition.x));
    }
    EXPECT_GT(widest, 5);
    EXPECT_EQ(play.at("Buttons/ClearA/Usable").localPosition.x, 0);
}

TEST(ClearAItem, DisabledFaceWithoutTheOfferRefusesAndStartsNoVideo) {
    Play play(threeAGame(1));
    play.s.firstVideo().setReady(true);  // after the poll at the cooldown's start
    play.s.frames(1);
    ASSERT_TRUE(play.shown("Buttons/ClearA/Disabled"));
    ASSERT_FALSE(play.shown("Buttons/ClearA/Disabled/Offer"));
    play.tap("Buttons/ClearA");
    EXPECT_TRUE(refusalOf(play, "Disabled")->enabled());
    play.s.frames(2);
    EXPECT_EQ(play.s.firstVideo().shownCount(), 0);
    EXPECT_EQ(play.game().gridAll[2], 1) << "a disabled item clears nothing";
}

// A picked swap letter that the clear removes must not fly afterwards: the pick is dropped, so
// no "A" comes back from the emptied cell.
TEST(ClearAItem, ClearingAPickedSwapLetterDropsThePick) {
    Stored stored = threeAGame(0);
    Play play(stored);
    Game& g = play.game();
    play.tap("Buttons/Swap");
    play.tapCell(9);
    ASSERT_EQ(g.selectNum, 1);
    play.tap("Buttons/ClearA");
    EXPECT_EQ(g.gridAll[9], 0);
    EXPECT_EQ(g.selectNum, 0);
    EXPECT_FALSE(gridAt(9).back->activeSelf());
    EXPECT_TRUE(g.swapIsActivation) << "the swap item stays activated for a new pick";

    // The next two taps are a fresh pick and its target.
    play.tapCell(0);
    play.tapCell(9);
    play_test::landMove(play.s);
    EXPECT_EQ(g.gridAll[9], 5);
    EXPECT_EQ(g.gridAll[0], 0);
    int letterA = 0;
    for (int level : g.gridAll)
        letterA += level == 1;
    EXPECT_EQ(letterA, 0) << "no A came back";
}

}  // namespace
