// Swaps picked on the board: the two taps, the flight, and what the landing writes to the
// board, the stored state and the swap item.
#include <gtest/gtest.h>

#include <string>

#include "board_play_fixture.h"
#include "engine/platform/device.h"
#include "game/items/item_swap.h"

namespace {

using namespace board_test;
using namespace play_test;

// A board with "C" in cell 3, "E" in cell 8 and a pair of "A" around cell 12; the swap item
// armed as its usable face does.
std::unique_ptr<app::GameSession> armedSession(Stored stored) {
    // The session has to be running before the flags are set, as it brings up the game and the
    // item they belong to.
    auto session = startSession(std::move(stored));
    // Setting the flags directly skips the button tap, so its cue and its instruction are not part
    // of these tests.
    game().swapIsActivation = true;
    if (ItemSwap::_instance) ItemSwap::_instance->ActivationBack = true;
    return session;
}

// Letters are numbers counted from "A" as 1, so "C" is 3 and "E" is 5; 0 is an empty cell. Each
// preview is a pair of cell and letter: {20, 2} puts a preview of "B" on cell 20.
Stored swapBoard(const std::vector<std::pair<int, int>>& previews = {}) {
    std::map<int, int> letters = aroundCentre(1, 1, 0, 0);
    letters[3] = 3;
    letters[8] = 5;
    return storedBoard(letters, previews);
}

// A cell without a highlight object counts as not highlighted.
bool backShown(int cell) {
    return gridAt(cell).back && gridAt(cell).back->activeSelf();
}

TEST(Swap, MovesALetterToAnEmptyCellWhenTheFlightLands) {
    Stored stored = swapBoard();
    stored["swapTimes"] = 1;
    // Both countdowns start above zero, so a swap that counted as a move would have something to
    // count down and store.
    stored["iCACountdown"] = 3;
    stored["swapCountdown"] = 3;
    auto session = armedSession(stored);
    Game& g = game();
    // One cell is emptied and another filled, so the number of empty cells must come out the same.
    const int emptyBefore = g.nullGrids;
    const int scoreBefore = g.score;

    session->tapCell(3);
    session->frames(1);
    EXPECT_EQ(g.selectNum, 1);
    // Cell 3 holds letter 3, so position and value are the same number here.
    EXPECT_EQ(g.selectNum1Pos, 3);
    EXPECT_EQ(g.selectNum1Value, 3);
    EXPECT_TRUE(backShown(3));
    EXPECT_EQ(session->count("cue select"), 1);

    session->clearTrace();
    session->tapCell(20);
    session->frames(1);
    EXPECT_EQ(session->traceLines("cue "), (std::vector<std::string>{"cue select", "cue move"}));
    // Swap mode ends with the second pick, while the letters are still in the air.
    EXPECT_FALSE(g.swapIsActivation);
    EXPECT_EQ(g.selectNum2Pos, 20);
    // An empty cell is a valid target though not a valid first pick; its value is 0.
    EXPECT_EQ(g.selectNum2Value, 0);
    EXPECT_TRUE(backShown(20));
    ASSERT_NE(FlyHolder::_instance, nullptr);
    EXPECT_TRUE(FlyHolder::_instance->swapIsMove);
    // For the flight both cells lend their letter images to the holder, the first pick to image1
    // and the target to image2. The landing has to hand them back, which is checked below for cell
    // 20.
    EXPECT_EQ(gridAt(3).numImage->parent(), FlyHolder::_instance->image1);
    EXPECT_EQ(gridAt(20).numImage->parent(), FlyHolder::_instance->image2);
    EXPECT_EQ(g.gridAll[3], 3) << "nothing is written before the landing";
    EXPECT_EQ(storedCell(*session, 3), 3);

    // From here the trace holds just what the landing writes, which the store counts below rely
    // on.
    session->clearTrace();
    landMove(*session);
    EXPECT_EQ(g.gridAll[3], 0);
    EXPECT_EQ(g.gridAll[20], 3);
    EXPECT_EQ(gridAt(3).gridValue, 0);
    EXPECT_EQ(gridAt(20).gridValue, 3);
    EXPECT_EQ(storedCell(*session, 3), 0);
    EXPECT_EQ(storedCell(*session, 20), 3);
    EXPECT_EQ(shownAt(3), 0);
    EXPECT_EQ(shownAt(20), 3);
    EXPECT_EQ(gridAt(20).numImage->parent(), &gridAt(20).element());
    EXPECT_FALSE(backShown(3));
    EXPECT_FALSE(backShown(20));
    EXPECT_EQ(g.nullGrids, emptyBefore);
    EXPECT_EQ(g.score, scoreBefore);
    EXPECT_EQ(g.selectNum, 0);
    // Position 0 is also a real cell, so it is selectNum at 0 that tells that nothing is picked.
    EXPECT_EQ(g.selectNum1Pos, 0);
    EXPECT_EQ(g.selectNum2Pos, 0);
    EXPECT_EQ(g.selectNum1Value, 0);
    EXPECT_EQ(g.swapTimes, 2);
    EXPECT_EQ(session->count("store swapTimes 2"), 1);
    const int now = engine::epochSeconds(session->device());
    // The clock may tick between the landing and this reading, hence the tolerance of one second.
    EXPECT_NEAR(session->store().getInt("swapStartTime"), now, 1);
    EXPECT_EQ(g.swapTime, 0);
    EXPECT_EQ(g.swapGoTime, 0);
    // No new letters, no score, no countdowns.
    EXPECT_EQ(session->traceLines("store NumNext").size(), 0u);
    EXPECT_EQ(session->traceLines("store score").size(), 0u);
    EXPECT_EQ(session->traceLines("store iCACountdown").size(), 0u);
    EXPECT_EQ(session->traceLines("store swapCountdown").size(), 0u);
    ASSERT_NE(ItemSwap::_instance, nullptr);
    EXPECT_TRUE(ItemSwap::_instance->buttonDisabled->activeSelf());
    EXPECT_FALSE(ItemSwap::_instance->buttonUsable->activeSelf());
    EXPECT_FALSE(ItemSwap::_instance->ActivationBack);
}

TEST(Swap, AUseCountAtTheTopIsHeldThere) {
    Stored stored = swapBoard();
    // This is the largest 32-bit signed int; adding one more use would overflow it.
    stored["swapTimes"] = 2147483647;
    auto session = armedSession(stored);
    session->tapCell(3);
    session->frames(1);
    session->tapCell(20);
    session->frames(1);
    landMove(*session);
    // Shows that the swap was completed, so the unchanged count below comes from the limit and not
    // from a swap that never happened.
    EXPECT_EQ(game().gridAll[20], 3) << "the swap landed";
    EXPECT_EQ(game().swapTimes, 2147483647);
    EXPECT_EQ(session->store().getInt("swapTimes"), 2147483647);
}

TEST(Swap, ExchangesTwoLettersAndReplacesAPreviewForGood) {
    auto session = armedSession(swapBoard({{20, 2}}));
    Game& g = game();
    ASSERT_TRUE(isPreviewAt(20));
    session->tapCell(3);
    session->tapCell(8);  // the second tap of the same frame sees the first pick
    session->frames(1);
    landMove(*session);
    EXPECT_EQ(g.gridAll[3], 5);
    EXPECT_EQ(g.gridAll[8], 3);
    EXPECT_EQ(storedCell(*session, 3), 5);
    EXPECT_EQ(storedCell(*session, 8), 3);

    // The first swap ended swap mode, so it is armed again by hand for the second. Letter 3 now
    // stands in cell 8 and moves on to the preview's cell.
    g.swapIsActivation = true;
    session->tapCell(8);
    session->frames(1);
    session->tapCell(20);
    session->frames(1);
    landMove(*session);
    EXPECT_EQ(g.gridAll[20], 3) << "the moved letter stands on the preview's cell";
    EXPECT_FLOAT_EQ(alphaAt(20), 1.0f);
    EXPECT_EQ(g.gridAll[8], 0);
    // The next step of play is run directly, since a preview still recorded for cell 20 could show
    // up again there.
    g.Next();
    EXPECT_EQ(g.gridAll[20], 3) << "the preview does not come back";
}

TEST(Swap, PickingTheSameLetterAgainCancelsAndPlayResumes) {
    auto session = armedSession(swapBoard());
    Game& g = game();
    // Arming by hand does not raise the tip, so it is shown here to give the cancel something to
    // hide.
    if (g.tipText) g.tipText->element().setActive(true);
    session->tapCell(3);
    session->frames(1);
    // Drops the first tap's "cue select", so the cancel has to account for the one cue left.
    session->clearTrace();
    session->tapCell(3);
    session->frames(1);
    EXPECT_EQ(session->traceLines("cue "), (std::vector<std::string>{"cue cancle"}));
    EXPECT_FALSE(backShown(3));
    EXPECT_EQ(g.selectNum, 0);
    EXPECT_EQ(g.selectNum1Value, 0);
    EXPECT_FALSE(g.swapIsActivation);
    EXPECT_FALSE(g.tipText->element().activeSelf());
    ASSERT_NE(ItemSwap::_instance, nullptr);
    EXPECT_TRUE(ItemSwap::_instance->buttonUsable->activeSelf());
    EXPECT_FALSE(ItemSwap::_instance->buttonDisabled->activeSelf());
    EXPECT_FALSE(ItemSwap::_instance->buttonActivation->activeSelf());
    // The usable face returns without its pop, as after a cancel on the button.
    EXPECT_FALSE(ItemSwap::_instance->usableShowed);

    playTap(*session, 12);
    EXPECT_EQ(g.gridAll[12], 2) << "the next tap on an empty cell merges";
}

TEST(Swap, EmptyCellsAndPreviewsCannotBeThePick) {
    auto session = armedSession(swapBoard({{20, 2}}));
    Game& g = game();
    session->clearTrace();
    // Cell 12 is empty and would merge the pair in normal play; cell 20 holds a preview. Both taps
    // must leave the swap armed and waiting for a first pick.
    for (int cell : {12, 20}) {
        session->tapCell(cell);
        session->frames(1);
        EXPECT_EQ(g.selectNum, 0) << "cell " << cell;
        EXPECT_TRUE(g.swapIsActivation);
        EXPECT_FALSE(moveInFlight());
    }
    // The refused taps are silent: neither the swap's cues nor those of ordinary play may sound.
    for (const char* cue : {"cue select", "cue click", "cue noMerge", "cue move"}) {
        EXPECT_EQ(session->count(cue), 0) << cue;
    }
    // Cell 11 holds one letter of the pair, which a merge into cell 12 would have taken away.
    EXPECT_EQ(g.gridAll[11], 1) << "no merge in swap mode";
}

}  // namespace
