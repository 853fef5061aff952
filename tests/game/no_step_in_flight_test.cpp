// No step starts while a merge or a swap is in flight: the next-step button, both items and the
// restart wait for the landing, and a swap in flight cannot be cancelled (the pick count stays
// within 0 and 1).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/screens/restart.h"
#include "item_session_fixture.h"

namespace {

using namespace item_test;
using board_test::gridAt;
using play_test::landMove;
using play_test::moveInFlight;

// The "A" pair around cell 12 plus a lone "A" in cell 24 and previews in cells 14 and 20;
// both items usable, both countdowns at 3.
Stored flightGame() {
    std::map<int, int> letters = lettersWithAPair();
    letters[24] = 1;
    Stored stored = itemGame(letters, 0, {{14, 2}, {20, 1}});
    stored["iCACountdown"] = 3;
    stored["swapCountdown"] = 3;
    return stored;
}

void startMerge(Play& play) {
    play.tapCell(12);
    ASSERT_TRUE(play.game().moveInFlight());
}

// Cell 3's "C" flies to the empty cell 22.
void startSwap(Play& play) {
    play.tap("Buttons/Swap");
    play.tapCell(3);
    play.tapCell(22);
    ASSERT_TRUE(play.game().moveInFlight());
}

// Lands the move, checking at every frame that at most one letter is picked.
void landWatchingThePick(Play& play) {
    for (int frame = 0; frame < 60 && moveInFlight(); ++frame) {
        play.s.frames(1);
        EXPECT_GE(play.game().selectNum, 0);
        EXPECT_LE(play.game().selectNum, 1);
    }
    EXPECT_FALSE(moveInFlight());
}

TEST(NoStepInFlight, NextWaitsForAMerge) {
    Play play(flightGame());
    Game& g = play.game();
    startMerge(play);
    play.s.clearTrace();
    play.tap("Buttons/Next");
    EXPECT_EQ(play.s.count("cue button"), 0);
    landMove(play.s);
    play.s.frames(1);
    EXPECT_EQ(play.clearA().iCACountdown, 2) << "one step: the merge";
    EXPECT_EQ(g.gridAll[12], 2);
    EXPECT_EQ(g.gridAll[14], 2) << "the merge made the previews real";
}

TEST(NoStepInFlight, ClearAWaitsForAMerge) {
    Play play(flightGame());
    Game& g = play.game();
    startMerge(play);
    play.tap("Buttons/ClearA");
    EXPECT_EQ(g.gridAll[24], 1) << "nothing cleared";
    EXPECT_EQ(g.clearATimes, 0) << "nothing charged";
    EXPECT_TRUE(play.shown("Buttons/ClearA/Usable"));
    landMove(play.s);
    EXPECT_EQ(g.gridAll[12], 2);
}

TEST(NoStepInFlight, SwapCannotBeActivatedDuringAMerge) {
    Play play(flightGame());
    startMerge(play);
    play.tap("Buttons/Swap");
    EXPECT_FALSE(play.game().swapIsActivation);
    EXPECT_TRUE(play.shown("Buttons/Swap/Usable"));
    EXPECT_FALSE(play.shown("Buttons/Swap/Activation"));
}

// Cancelling during the flight (the activated face or the next-step button) is refused; the
// swap lands and charges the item as usual.
TEST(NoStepInFlight, SwapInFlightCannotBeCancelled) {
    for (const char* cancel : {"Buttons/Swap", "Buttons/Next"}) {
        SCOPED_TRACE(cancel);
        Play play(flightGame());
        Game& g = play.game();
        startSwap(play);
        play.s.clearTrace();
        play.tap(cancel);
        EXPECT_EQ(play.s.count("cue cancle"), 0);
        EXPECT_EQ(play.s.count("cue button"), 0);
        EXPECT_EQ(g.selectNum, 1);
        landWatchingThePick(play);
        EXPECT_EQ(g.selectNum, 0);
        EXPECT_EQ(g.gridAll[22], 3);
        EXPECT_EQ(g.gridAll[3], 0);
        EXPECT_EQ(g.swapTimes, 1);
        EXPECT_TRUE(play.shown("Buttons/Swap/Disabled"));
        EXPECT_FALSE(play.shown("Buttons/Swap/Activation"));
        EXPECT_FALSE(play.shown("Buttons/Swap/Usable"));
        EXPECT_TRUE(board_test::isPreviewAt(14)) << "no skip happened";
        EXPECT_EQ(play.swap().swapCountdown, 3);

        // Play goes on normally.
        play.tapCell(12);
        landMove(play.s);
        EXPECT_EQ(g.gridAll[12], 2);
    }
}

TEST(NoStepInFlight, RestartWaitsForTheMove) {
    Play play(flightGame());
    Game& g = play.game();
    startSwap(play);
    g.isGameOver = 1;  // as if the panel were up
    const board::Board before = g.gridAll;
    play.s.clearTrace();
    play.at("GameOver/Restart").getComponent<Restart>()->onclicked();
    play.s.frames(1);
    EXPECT_EQ(g.isGameOver, 1);
    EXPECT_EQ(g.gridAll, before);
    EXPECT_TRUE(play.s.traceLines("cue ").empty());
    EXPECT_EQ(play.writesOf("clearATimes"), 0);
}

}  // namespace
