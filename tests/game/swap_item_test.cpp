// The swap item's faces: activation with its instruction, the two cancels, and the appear
// animation that waits for a completed swap.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/items/item_swap_func.h"
#include "item_session_fixture.h"

namespace {

using namespace item_test;
using board_test::gridAt;

// A scene without a tip text counts as not shown, so the pointer is tested before its element is
// read.
bool tipShown(Play& play) {
    return play.game().tipText && play.game().tipText->element().activeSelf();
}

TEST(SwapItem, ActivateThenCancelChargesNothing) {
    Play play(itemGame(lettersWithAPair(), 0));
    Game& g = play.game();
    ASSERT_TRUE(play.shown("Buttons/Swap/Usable"));
    // Clearing here limits the cue list and the store check below to the two taps of this test.
    play.s.clearTrace();
    play.tap("Buttons/Swap");
    EXPECT_TRUE(g.swapIsActivation);
    EXPECT_TRUE(play.shown("Buttons/Swap/Activation"));
    EXPECT_FALSE(play.shown("Buttons/Swap/Usable"));
    EXPECT_FALSE(play.shown("Buttons/Swap/Disabled"));
    // The flag goes up with the activation; the last test in this file sees it down again once a
    // swap has landed.
    EXPECT_TRUE(play.swap().ActivationBack);
    EXPECT_TRUE(tipShown(play));

    play.tap("Buttons/Swap");  // the activated face is on top now
    EXPECT_FALSE(g.swapIsActivation);
    EXPECT_TRUE(play.shown("Buttons/Swap/Usable"));
    EXPECT_FALSE(play.shown("Buttons/Swap/Activation"));
    EXPECT_FALSE(play.shown("Buttons/Swap/Disabled"));
    EXPECT_FALSE(tipShown(play));
    // The list is compared whole, so an extra cue or another order fails too. "cancle" is the
    // cue's name as the trace writes it and has to be matched letter for letter.
    EXPECT_EQ(play.cues(), (std::vector<std::string>{"cue swap", "cue cancle"}));
    EXPECT_EQ(g.swapTimes, 0);
    // The bare prefix matches a write to any key, not just the swap's own.
    EXPECT_TRUE(play.s.traceLines("store ").empty()) << "nothing is charged or stored";

    // With the swap still armed this tap would be taken as a pick; a 2 in cell 12 shows that the
    // pair of 1s merged instead.
    play.tapCell(12);
    play_test::landMove(play.s);
    EXPECT_EQ(g.gridAll[12], 2) << "cell taps merge again";
}

TEST(SwapItem, CancelAfterAPickHidesItsHighlight) {
    Play play(itemGame(lettersWithAPair(), 0));
    Game& g = play.game();
    play.tap("Buttons/Swap");
    play.tapCell(3);
    // Without a pending pick the checks after the cancel would hold trivially, so the test stops
    // here if the first tap was not taken.
    ASSERT_EQ(g.selectNum, 1);
    ASSERT_TRUE(gridAt(3).back->activeSelf());
    play.tap("Buttons/Swap");
    EXPECT_EQ(g.selectNum, 0);
    EXPECT_FALSE(gridAt(3).back->activeSelf());
    EXPECT_EQ(g.gridAll[3], 3) << "the picked letter stays where it was";
}

TEST(SwapItem, InstructionInThePlayersLanguage) {
    struct Case {
        const char* language;
        int lanOverride;  // a code the device cannot give; -1: none
        const char* startsWith;
    };
    for (const Case c :
         {Case{"English", -1, "Choose 1 letters, and then click any 1 grid"},
          Case{"ChineseSimplified", -1, "点选1个字母"},
          Case{"ChineseTraditional", -1, "點選1個字母"}, Case{"Japanese", -1, "1文字を選択し"},
          Case{"English", 7, "Choose 1 letters"}}) {
        SCOPED_TRACE(std::string(c.language) + " " + std::to_string(c.lanOverride));
        Play play(itemGame(lettersWithAPair(), 0), {}, c.language);
        // The code is replaced after the start and before the tap, because the instruction is
        // chosen when the item is activated. Code 7 has no text of its own and is expected to give
        // the English one.
        if (c.lanOverride >= 0) play.game().lan = c.lanOverride;
        play.tap("Buttons/Swap");
        EXPECT_TRUE(play.game().tipText->text().starts_with(c.startsWith))
            << play.game().tipText->text();
    }
    // The cases above compare just the beginning; this one pins the full English text, including
    // the spaces around its line break.
    EXPECT_EQ(std::string(items::swapInstruction(0)),
              "Choose 1 letters, and then click any 1 grid, it will move there. \n If the target "
              "grid has letters, they will switch seats.");
}

// The usable face pops in when the item becomes usable, but not after a cancel: only after a
// swap has completed and its cooldown has run out.
TEST(SwapItem, AppearAnimationWaitsForACompletedSwap) {
    Play play(itemGame(lettersWithAPair(), 0));
    CommonCode::Tween* appear =
        play.at("Buttons/Swap/Usable").getComponent<ItemSwapFunc>()->_tweenScale;
    play.s.frames(1);
    EXPECT_TRUE(play.swap().usableShowed) << "the first showing pops in";
    // The first pop has to run out before the test goes on, otherwise an enabled tween further
    // down could still be this one.
    play.s.wait(1);
    ASSERT_FALSE(appear->enabled());

    // The first tap arms the swap and the second cancels it, which brings the usable face back
    // without a completed swap.
    play.tap("Buttons/Swap");
    play.tap("Buttons/Swap");
    play.s.wait(0.5f);
    EXPECT_FALSE(play.swap().usableShowed);
    EXPECT_FALSE(appear->enabled()) << "no pop after a cancel";

    // This time the swap is carried through: arm, pick cell 3, choose cell 20, and let the flight
    // land.
    play.tap("Buttons/Swap");
    play.tapCell(3);
    play.tapCell(20);
    play_test::landMove(play.s);
    EXPECT_EQ(play.game().swapTimes, 1);
    EXPECT_TRUE(play.shown("Buttons/Swap/Disabled"));
    EXPECT_FALSE(play.swap().ActivationBack);

    play.s.pause();
    play.s.frames(1);
    // The cooldown runs out by the clock while the game is paused, not by played frames, so the
    // frames after the resume find the swap usable again.
    play.s.moveClock(900);
    play.s.resume();
    play.s.frames(2);
    ASSERT_TRUE(play.shown("Buttons/Swap/Usable"));
    EXPECT_TRUE(play.swap().usableShowed);
    EXPECT_TRUE(appear->enabled()) << "the pop plays once the swap is usable again";
}

}  // namespace
