// The board controller's per-frame step: the idle prompt after four seconds, the end of the
// game with its panel, the grant of an item paid with a second-service video, and the video
// readiness flags refreshed by every cell tap.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board_play_fixture.h"
#include "engine/ui/graphics.h"
#include "game/items/item_clear_a.h"
#include "game/items/item_swap.h"
#include "game/services/ad_mob_mediation.h"

namespace {

using namespace board_test;
using namespace play_test;

// Every cell holds a letter except `empty`. Level 1 + (row + 2 * column) % 5 differs along
// rows and columns and among the four neighbours of a cell, so these holes cannot merge.
std::map<int, int> fullExcept(std::initializer_list<int> empty) {
    std::map<int, int> letters;
    // Cell 12 is row 2, column 2, so its neighbours 7, 17, 11 and 13 hold 1, 3, 5 and 4. No two
    // are equal, so a hole there has nothing to merge. A test that changes a single letter can
    // break this and must check the neighbours of its holes again.
    for (int cell = 0; cell < 25; ++cell)
        letters[cell] = 1 + (cell / 5 + 2 * (cell % 5)) % 5;
    // Holes are absent from the map rather than entered as 0.
    for (int cell : empty)
        letters.erase(cell);
    return letters;
}

// Reads false as well when the game has no tip text, so callers need no null check of their own.
bool tipShown() {
    return game().tipText && game().tipText->element().activeSelf();
}

// Cells 23 and 24 lie side by side in the last row. With touching holes the prompt takes its
// pointer branch: isNoMerge is set while isLonelyAll stays false, and no tip appears.
TEST(IdlePrompt, PointsAtTheNextButtonWhenStuckWithTouchingEmptyCells) {
    auto session = startSession(storedBoard(fullExcept({23, 24})));
    Game& g = game();
    // The two waits, 3.8 and 0.4 seconds, step over the four-second mark: the pointer must be
    // missing at 3.8 and present at 4.2.
    session->wait(3.8f);
    EXPECT_FALSE(g.click) << "not before four idle seconds";
    session->wait(0.4f);
    ASSERT_TRUE(g.click);
    ASSERT_NE(g.nextButton, nullptr);
    EXPECT_EQ(g.click->parent(), g.nextButton);
    const engine::Vec3 button = g.nextButton->worldPosition();
    EXPECT_NEAR(g.click->worldPosition().x, button.x, 1e-3);
    EXPECT_NEAR(g.click->worldPosition().y, button.y, 30) << "the pointer bobs over the button";
    EXPECT_TRUE(g.isNoMerge);
    EXPECT_TRUE(g.isChecked);
    EXPECT_TRUE(g.reminded);
    EXPECT_FALSE(g.isOverStep);
    EXPECT_FALSE(g.isLonelyAll);
    EXPECT_FALSE(tipShown());
    // Five more seconds cover another full idle period. The reference kept here shows both
    // failures: a pointer removed too early, and one replaced by a second copy.
    engine::ElementRef pointer = g.click;
    session->wait(5);
    EXPECT_TRUE(pointer) << "it stays until the next step";
    EXPECT_EQ(g.click, pointer) << "and is not made twice";
}

// Cell 23 between the two holes is filled, so 22 and 24 do not touch. This is the other branch of
// the prompt: isLonelyAll is set, isChecked stays false, and the tip text takes the place of the
// pointer.
TEST(IdlePrompt, SuggestsTheItemsInThePlayersLanguageWhenNoEmptyCellsTouch) {
    // Korean expects the English text, which covers a language without a translation of this tip.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"English",
         "<color=#FF8D8DFF>Unable to merge\nMaybe you can try using some "
         "items.</color>"},
        {"ChineseSimplified",
         "<color=#FF8D8DFF>目前的情况已无法再合\n您可以使用道具来解围</color>"},
        {"ChineseTraditional",
         "<color=#FF8D8DFF>目前的情況已無法再合\n您可以使用道具來解圍</color>"},
        {"Japanese", "<color=#FF8D8DFF>合体はできない\nアイテムを使ってください。</color>"},
        {"Korean",
         "<color=#FF8D8DFF>Unable to merge\nMaybe you can try using some "
         "items.</color>"},
    };
    for (const auto& [language, tip] : cases) {
        SCOPED_TRACE(language);
        auto session = startSession(storedBoard(fullExcept({22, 24})), 1, language);
        Game& g = game();
        session->wait(4.2f);
        EXPECT_TRUE(g.isNoMerge);
        EXPECT_TRUE(g.isLonelyAll);
        EXPECT_FALSE(g.isChecked);
        EXPECT_FALSE(g.click) << "no hand pointer";
        ASSERT_TRUE(tipShown());
        EXPECT_EQ(textOf(g.tipText), tip);
    }
}

TEST(IdlePrompt, StaysSilentWhileAMergeIsPossible) {
    auto session = startSession(storedBoard(aroundCentre(1, 1, 0, 0)));
    Game& g = game();
    session->wait(4.2f);
    EXPECT_TRUE(g.mayMerge);
    EXPECT_FALSE(g.isOverStep);
    EXPECT_FALSE(g.isNoMerge);
    EXPECT_FALSE(g.click);
    EXPECT_FALSE(tipShown());
    // Exactly 0 after 4.2 seconds, not 4.2 or 0.2: once the check has found a possible merge, the
    // timer stands still.
    EXPECT_EQ(g.stepTime, 0);
}

TEST(IdlePrompt, ACompletedMergeRestartsTheIdleTimer) {
    std::map<int, int> letters = fullExcept({12, 22, 23, 24});
    // The pattern gives cell 11 the letter 5 and cell 13 already the letter 4, so this change
    // makes the equal pair beside hole 12.
    letters[11] = 4;
    letters[13] = 4;  // one merge into 12, then stuck with touching holes
    auto session = startSession(storedBoard(letters));
    Game& g = game();
    session->wait(4.2f);
    // The idle check has to set mayMerge first; otherwise the false read after the tap would prove
    // nothing.
    ASSERT_TRUE(g.mayMerge);
    playTap(*session, 12);
    EXPECT_TRUE(g.isOverStep);
    EXPECT_FALSE(g.mayMerge) << "the merge cleared it at the tap";
    EXPECT_LT(g.stepTime, 0.1f);
}

// One empty cell showing a preview "A": the skip makes it real and fills the board.
Stored lastCellPreview() {
    // The preview in cell 24 still counts as empty, so nullGrids starts at 1. The last two numbers
    // are the current and the best score, which the panel test reads back as 700 and 900.
    return storedBoard(fullExcept({24}), {{24, 1}}, 700, 900);
}

TEST(GameOver, EndsInTheFirstFrameWithoutAnEmptyCellAndOnlyOnce) {
    auto session = startSession(lastCellPreview());
    Game& g = game();
    ASSERT_NE(g.gameOver, nullptr);
    EXPECT_FALSE(g.gameOver->activeSelf());
    ASSERT_EQ(g.nullGrids, 1);
    session->clearTrace();
    // Next turns the preview into a letter, and nullGrids drops to 0 before any frame runs. The
    // ending itself is left to the per-frame step that follows.
    g.Next();
    ASSERT_EQ(g.nullGrids, 0);
    session->frames(1);
    EXPECT_TRUE(g.gameOver->activeSelf());
    EXPECT_EQ(g.isGameOver, 1);
    EXPECT_EQ(session->count("cue over"), 1);
    EXPECT_EQ(session->count("store isGameOver 1"), 1);
    // After one frame the elements are still where their entry begins. The canvas reaches 540 to
    // each side, so x = -1000 is out of view on the left, while the headline starts near the
    // centre.
    EXPECT_EQ(g.gameOverTxt->localPosition, (engine::Vec3{-27, 0, 0}));
    EXPECT_EQ(g.buttonRestart->localPosition, (engine::Vec3{-1000, -400, 0}));
    EXPECT_EQ(g.nowScorePanel->localPosition, (engine::Vec3{-1000, 1148, 0}));
    EXPECT_EQ(g.bestScorePanel->localPosition, (engine::Vec3{-1000, 1004, 0}));
    EXPECT_EQ(g.buttonRank->localPosition, (engine::Vec3{-1000, -801, 0}));
    EXPECT_EQ(g.buttonRate->localPosition, (engine::Vec3{-1000, -801, 0}));

    // The board stays full in all these frames, so an ending that was not held to one run would
    // repeat the cue and the store write.
    session->wait(2);
    EXPECT_EQ(session->count("cue over"), 1);
    EXPECT_EQ(session->count("store isGameOver 1"), 1);
    EXPECT_NEAR(g.overTime, 2.0f, 0.1f);
    EXPECT_EQ(session->store().getInt("isGameOver"), 1);
}

TEST(GameOver, ThePanelCoversTheBoardAndShowsTheScores) {
    auto session = startSession(lastCellPreview());
    Game& g = game();
    g.Next();
    // Long enough for the entry animations to finish; the positions and alphas below are their end
    // values.
    session->wait(1.5f);
    // A tap on the board reaches the panel, not the cell.
    session->clearTrace();
    session->tapCell(3);
    session->tapCell(24);
    session->frames(1);
    // Even a refused tap on an occupied cell plays the noMerge cue, so silence shows that neither
    // tap reached the board.
    EXPECT_EQ(session->traceLines("cue ").size(), 0u);
    // The panel's elements have come in: the headline near the top, the scores above the
    // centre, all of them inside the canvas.
    for (engine::Element* element : {g.gameOverTxt, g.nowScorePanel, g.bestScorePanel}) {
        const engine::Vec3 at = element->worldPosition();
        EXPECT_LT(std::abs(at.x), 540) << element->path();
        EXPECT_LT(std::abs(at.y), 960) << element->path();
        const auto* group = element->getComponent<engine::CanvasGroup>();
        ASSERT_NE(group, nullptr) << element->path();
        EXPECT_FLOAT_EQ(group->alpha, 1.0f) << element->path();
    }
    EXPECT_GT(g.gameOverTxt->worldPosition().y, g.nowScorePanel->worldPosition().y);
    EXPECT_GT(g.nowScorePanel->worldPosition().y, g.bestScorePanel->worldPosition().y);
    auto valueOf = [](engine::Element* panel) {
        engine::Element* value = panel->find("Value");
        return value ? textOf(value->getComponent<engine::Text>()) : "<none>";
    };
    EXPECT_EQ(valueOf(g.nowScorePanel), "700");
    EXPECT_EQ(valueOf(g.bestScorePanel), "900");
    EXPECT_TRUE(g.gameOverTextCome && g.nowSocreCome && g.bestCome && g.gameOverBG);
}

TEST(GameOver, EntryAnimationsPlayOncePerShowingOfThePanel) {
    auto session = startSession(lastCellPreview());
    Game& g = game();
    g.Next();
    session->wait(1.5f);
    const auto* headlineFade = g.gameOverTxt->getComponent<engine::CanvasGroup>();
    ASSERT_NE(headlineFade, nullptr);
    EXPECT_FLOAT_EQ(headlineFade->alpha, 1.0f) << "not replayed every frame";

    // As the restart does: the panel goes and its flags are cleared; the full board brings it
    // back in the next frame, and the animations start again from the beginning.
    g.gameOver->setActive(false);
    // Hiding the panel and clearing these four flags is enough to run the ending again; the test
    // leaves isGameOver alone.
    g.gameOverTextCome = g.nowSocreCome = g.bestCome = g.gameOverBG = false;
    // Only a few frames, so that the fade is caught near its start, below 0.5. A longer wait would
    // find it complete and could not tell a replay from a fade that never restarted.
    session->frames(3);
    EXPECT_TRUE(g.gameOver->activeSelf());
    EXPECT_LT(headlineFade->alpha, 0.5f);
    EXPECT_TRUE(g.gameOverTextCome);
    session->wait(1.5f);
    EXPECT_FLOAT_EQ(headlineFade->alpha, 1.0f);
    // The trace is not cleared in this test, so the count holds one cue for each showing.
    EXPECT_EQ(session->count("cue over"), 2);
}

// Cooldowns running on both items, so both show their disabled faces.
Stored coolingDown(Stored stored) {
    // Both cooldowns start at kNow, so none of their time has passed. The stored map is taken by
    // value, and the caller's copy stays as it was.
    stored["clearATimes"] = 1;
    stored["swapTimes"] = 1;
    stored["startTime"] = static_cast<std::int32_t>(kNow);
    stored["swapStartTime"] = static_cast<std::int32_t>(kNow);
    return stored;
}

// The first two fields are the requests set before the frame, the last two the grants expected
// after it.
struct GrantCase {
    bool swapAsked;
    bool clearAAsked;
    bool swapGranted;
    bool clearAGranted;
};

TEST(SecondVideoReward, GrantsTheItemThatAskedSwapFirst) {
    // When both items ask, swap alone is granted and clear-A's request stays pending. When neither
    // asks, the reward is still used up, without a grant or a cue.
    const std::vector<GrantCase> cases{{true, false, true, false},
                                       {false, true, false, true},
                                       {true, true, true, false},
                                       {false, false, false, false}};
    for (const GrantCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "swap asked " << c.swapAsked << ", clear-A asked " << c.clearAAsked);
        auto session = startSession(coolingDown(storedBoard(aroundCentre(1, 1, 0, 0))));
        session->frames(1);
        // Fetched inside the loop because each case builds its own session.
        ItemSwap& swap = *ItemSwap::_instance;
        ItemClearA& clearA = *ItemClearA::_instance;
        ASSERT_NE(AdMobMediation::_instance, nullptr);
        ASSERT_TRUE(swap.buttonDisabled->activeSelf());
        ASSERT_TRUE(clearA.buttonDisabled->activeSelf());
        swap.isSwap = c.swapAsked;
        clearA.isClearA = c.clearAAsked;
        // Setting the flag by hand stands in for a watched video, which limits this test to the
        // grant made in the next frame.
        AdMobMediation::_instance->isRewarded = true;
        session->clearTrace();
        session->frames(1);
        EXPECT_FALSE(AdMobMediation::_instance->isRewarded);
        EXPECT_EQ(session->count("cue itemOk"), c.swapGranted || c.clearAGranted ? 1 : 0);

        EXPECT_EQ(swap.buttonUsable->activeSelf(), c.swapGranted);
        EXPECT_EQ(swap.buttonDisabled->activeSelf(), !c.swapGranted);
        EXPECT_EQ(swap.swapCountdown, c.swapGranted ? 100 : 0);
        EXPECT_EQ(session->count("store swapCountdown 100"), c.swapGranted ? 1 : 0);
        EXPECT_EQ(session->count("store swapAdtimes 4"), c.swapGranted ? 1 : 0);
        // One video costs one of the five: 5 becomes 4 on a grant and stays 5 otherwise.
        EXPECT_EQ(game().swapAdtimes, c.swapGranted ? 4 : 5);
        EXPECT_EQ(swap.isSwap, c.swapAsked && !c.swapGranted);

        EXPECT_EQ(clearA.buttonUsable->activeSelf(), c.clearAGranted);
        EXPECT_EQ(clearA.iCACountdown, c.clearAGranted ? 100 : 0);
        EXPECT_EQ(session->count("store iCACountdown 100"), c.clearAGranted ? 1 : 0);
        EXPECT_EQ(session->count("store iCAAdtimes 4"), c.clearAGranted ? 1 : 0);
        // The request is cleared only by its own grant. With both asked, isClearA is therefore
        // still true here.
        EXPECT_EQ(clearA.isClearA, c.clearAAsked && !c.clearAGranted);
    }
}

// Covers the way from the service to the grant: the video is shown through ShowRewardedVideo, and
// isRewarded is never set by the test.
TEST(SecondVideoReward, AWatchedVideoOfTheServiceReachesTheGrant) {
    app::SessionOptions options;
    options.stored = coolingDown(storedBoard(aroundCentre(1, 1, 0, 0)));
    options.nowEpoch = kNow;
    options.secondVideoLoads = true;
    app::GameSession session(std::move(options));
    session.frames(2);
    ASSERT_TRUE(AdMobMediation::secondVideoLoaded());
    // The request must be in place before the reward arrives, since the grant goes by this flag.
    ItemSwap::_instance->isSwap = true;
    AdMobMediation::_instance->ShowRewardedVideo();
    session.frames(3);
    EXPECT_EQ(ItemSwap::_instance->swapCountdown, 100);
    EXPECT_TRUE(ItemSwap::_instance->buttonUsable->activeSelf());
    EXPECT_EQ(session.count("store swapAdtimes 4"), 1);
}

// The video services and countdowns are the input; the two offers are the flags expected after a
// tap.
struct ReadinessCase {
    const char* name;
    bool firstReady;
    bool secondLoads;
    int clearACountdown;
    int swapCountdown;
    bool clearAOffer;
    bool swapOffer;
};

TEST(CellTapReadiness, AnyTapSetsTheOfferFlagsOfItemsWhoseCountdownIsOver) {
    // An item is offered when either service has a video and its own countdown is 0. With the
    // first service ready and a swap countdown of 7, clear-A is offered and swap is not.
    const std::vector<ReadinessCase> cases{
        {"no video", false, false, 0, 0, false, false},
        {"first service ready", true, false, 0, 0, true, true},
        {"second service loaded", false, true, 0, 0, true, true},
        {"swap countdown running", true, false, 0, 7, true, false},
        {"clear-A countdown running", false, true, 3, 0, false, true},
    };
    for (const ReadinessCase& c : cases) {
        SCOPED_TRACE(c.name);
        Stored stored = storedBoard(aroundCentre(1, 1, 0, 0));
        stored["iCACountdown"] = c.clearACountdown;
        stored["swapCountdown"] = c.swapCountdown;
        app::SessionOptions options;
        options.stored = stored;
        options.nowEpoch = kNow;
        options.firstVideoReady = c.firstReady;
        options.secondVideoLoads = c.secondLoads;
        app::GameSession session(std::move(options));
        session.frames(2);
        session.tapCell(11);  // refused: occupied
        session.frames(1);
        // The refusal cue proves that the tap reached the cell, so the flags below were read after
        // a real tap, even though it merged nothing.
        EXPECT_EQ(session.count("cue noMerge"), 1);
        EXPECT_EQ(game().iCAAdsIsOK, c.clearAOffer);
        EXPECT_EQ(game().swapAdsIsOK, c.swapOffer);
    }
}

}  // namespace
