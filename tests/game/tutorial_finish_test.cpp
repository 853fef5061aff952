// The tutorial's finish and its place in the life of the game: the finish button deals the
// first real game with both items usable and stores that the tutorial is done; a run quit in
// the middle starts the tutorial again; a finished tutorial never runs again.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/platform/device.h"
#include "engine/ui/graphics.h"
#include "game/board/board_rules.h"
#include "game/board/game.h"
#include "game/items/item_clear_a.h"
#include "game/items/item_swap.h"
#include "game/tutorial/teach_over.h"
#include "tutorial_fixture.h"

namespace {

using namespace tutorial_test;
using board_test::game;
using Panels = std::vector<std::string>;

TeachOver& finishButton(app::GameSession& session) {
    engine::Element* finish = session.scene().find("Teach/Finish");
    TeachOver* over = finish ? finish->getComponent<TeachOver>() : nullptr;
    EXPECT_NE(over, nullptr);
    return *over;
}

engine::Vec3 localOf(app::GameSession& session, const std::string& path) {
    engine::Element* element = session.scene().find(path);
    EXPECT_NE(element, nullptr) << path;
    return element ? element->localPosition : engine::Vec3{};
}

TEST(TutorialFinish, StoresTheFinishAndFreshCooldownsAtOneEpochSecond) {
    auto session = firstRun();
    playToClosing(*session);
    session->moveClock(0.6);  // the start times are rounded to the nearest second
    session->clearTrace();
    const std::int32_t now = engine::epochSeconds(session->device());
    const float sinceStart = session->scene().clock().unscaledTime();
    ASSERT_GT(sinceStart, 4);

    finishButton(*session).onclicked();
    EXPECT_FLOAT_EQ(game().stepTime, sinceStart) << "the time since start-up, not 0";
    session->frames(1);

    auto& store = session->store();
    EXPECT_EQ(store.getInt("teached"), 1);
    EXPECT_EQ(store.getInt("virgin"), 0);
    EXPECT_EQ(store.getInt("clearATimes"), 0);
    EXPECT_EQ(store.getInt("swapTimes"), 0);
    for (const char* key : {"startTime", "swapStartTime", "clearATimeGo", "swapTimeGo"}) {
        EXPECT_EQ(store.getInt(key), now) << key;
    }
    EXPECT_EQ(game().teached, 1);
    EXPECT_EQ(game().clearATimes, 0);
    EXPECT_EQ(game().swapTimes, 0);
    EXPECT_EQ(game().startTime, now);
    EXPECT_EQ(game().swapStartTime, now);
    EXPECT_EQ(cueCount(*session, "button"), 1);

    // The cooldown keys are written in their order, after "virgin".
    std::vector<std::string> keys;
    for (const std::string& line : session->traceLines("store ")) {
        const std::string key = board_test::storedKeyOf(line);
        if (key == "virgin" || key.find("Time") != std::string::npos) keys.push_back(key);
    }
    EXPECT_EQ(keys,
              (std::vector<std::string>{"virgin", "startTime", "swapStartTime", "clearATimeGo",
                                        "clearATimes", "swapTimeGo", "swapTimes"}));
}

TEST(TutorialFinish, DealsTheFirstGameWithTheBoardButtonsAndScoresShown) {
    auto session = firstRun();
    playToClosing(*session);
    EXPECT_EQ(localOf(*session, "Buttons/ClearA").y, -1100) << "tutorial layout";
    ASSERT_TRUE(session->tap("Teach/Finish"));
    session->frames(2);

    EXPECT_EQ(shownPanels(*session), Panels{});
    EXPECT_FALSE(shown(*session, "Teach/Finish"));
    EXPECT_TRUE(shown(*session, "Board"));
    for (const char* path : {"Buttons/ClearA", "Buttons/Swap", "Buttons/Next", "Share"}) {
        EXPECT_TRUE(shown(*session, path)) << path;
    }
    EXPECT_TRUE(game().ScorePanel->activeInHierarchy());
    EXPECT_EQ(board_test::textOf(game().Score), "0");

    // Both items usable, with no remaining time shown.
    ItemClearA& clearA = *ItemClearA::_instance;
    ItemSwap& swap = *ItemSwap::_instance;
    EXPECT_TRUE(clearA.buttonUsable->activeSelf());
    EXPECT_FALSE(clearA.buttonDisabled->activeSelf());
    EXPECT_TRUE(swap.buttonUsable->activeSelf());
    EXPECT_FALSE(swap.buttonDisabled->activeSelf());
    EXPECT_EQ(board_test::textOf(clearA.ItemTime), "");
    EXPECT_EQ(board_test::textOf(swap.ItemTime), "");

    // The item bar and the score display are in the game layout.
    EXPECT_EQ(localOf(*session, "Buttons/ClearA"), (engine::Vec3{-38, -850, 1}));
    EXPECT_EQ(localOf(*session, "Buttons/Swap"), (engine::Vec3{-338, -850, 1}));
    EXPECT_EQ(localOf(*session, "Buttons/Next"), (engine::Vec3{348, -850, 1}));
    EXPECT_EQ(clearA.scoreUi->localPosition, (engine::Vec3{-540, -960, 1}));

    // A fresh board that allows a merge, stored; and it plays.
    const int letters = board_test::letterCount(game().gridAll);
    EXPECT_GE(letters, 2);
    const int cell = board::anyMergeableCell(game().gridAll);
    ASSERT_LT(cell, 25);
    session->tapCell(cell);
    session->frames(20);
    EXPECT_GE(session->store().getInt("score"), 100);
    EXPECT_EQ(session->count("cue merge"), 6) << "five lessons and the first real merge";
}

// A run quit before the finish leaves nothing of the tutorial behind: the next start opens
// lesson 1 again.
TEST(TutorialLifecycle, QuittingInTheMiddleRunsItAgainFromTheStart) {
    board_test::Stored left;
    {
        auto session = firstRun();
        playLessonStep(*session, 1, 2);
        playLessonStep(*session, 2, 2);
        ASSERT_EQ(shownPanels(*session), Panels{"Lesson2"});
        session->close();
        for (const auto& [key, value] : session->store().values())
            left[key] = value;
    }
    EXPECT_EQ(left["teached"], 0);
    auto again = board_test::startSession(left);
    EXPECT_EQ(shownPanels(*again), Panels{"Lesson1"});
    EXPECT_EQ(game().teach2JD, 1);
    EXPECT_EQ(tip(), Teach::lessonText(1, 0));
    EXPECT_FALSE(shown(*again, "Board"));
    playLessonStep(*again, 1, 2);
    EXPECT_EQ(shownPanels(*again), Panels{"Lesson2"});
}

// After the finish the tutorial never runs again: the next start resumes the game, and every
// panel stays as the scene has it.
TEST(TutorialLifecycle, AFinishedTutorialNeverRunsAgain) {
    board_test::Stored left;
    {
        auto session = firstRun();
        playToClosing(*session);
        ASSERT_TRUE(session->tap("Teach/Finish"));
        session->frames(2);
        session->close();
        for (const auto& [key, value] : session->store().values())
            left[key] = value;
    }
    auto again = board_test::startSession(left);
    again->frames(30);
    EXPECT_EQ(shownPanels(*again), Panels{});
    EXPECT_FALSE(shown(*again, "Teach/Finish"));
    EXPECT_TRUE(shown(*again, "Board"));
    EXPECT_EQ(game().gridAll, board_test::boardIn(left)) << "the first game is resumed";
    EXPECT_FALSE(teach().teach1Sart);
    EXPECT_EQ(localOf(*again, "Buttons/ClearA").y, -830) << "later runs keep the scene's layout";
}

TEST(TutorialLifecycle, AStartWithTheTutorialFinishedLeavesEveryPanelUntouched) {
    board_test::Stored stored{{"teached", 1}, {"version", 1}, {"isGameOver", 1}};
    auto session = board_test::startSession(stored);
    ASSERT_NE(Teach::_instance, nullptr) << "the controller is there, idle";
    EXPECT_EQ(shownPanels(*session), Panels{});
    EXPECT_FALSE(shown(*session, "Teach/Finish"));
    EXPECT_TRUE(shown(*session, "Board"));
    EXPECT_EQ(tip(), "") << "no tip text is set";
    EXPECT_FALSE(tipShown());
    EXPECT_FALSE(teach().teach1Sart);
    for (int lesson = 1; lesson <= 4; ++lesson) {
        EXPECT_EQ(pointerOf(*session, cellPath(lesson, 2)), nullptr) << lesson;
    }
    session->frames(60);
    EXPECT_EQ(shownPanels(*session), Panels{});
}

// The idle prompt's hand pointer is the tutorial's template.
TEST(TutorialPointer, TheIdlePromptUsesTheTutorialsHandPointer) {
    board_test::Stored stored{{"teached", 1},
                              {"isGameOver", 0},
                              {"willLoadPosition1", 0},
                              {"NumNext1", 1},
                              {"willLoadPosition2", 99}};
    // A board that cannot merge, with two empty cells that touch (23 and 24).
    for (int cell = 0; cell < 23; ++cell) {
        stored[std::to_string(cell)] = 1 + (cell / 5 + 2 * (cell % 5)) % 5;
    }
    auto session = board_test::startSession(stored);
    ASSERT_TRUE(teach().clickHere) << "the scene gives the tutorial its pointer";
    teach().clickHere.name = "TutorialHand";
    session->wait(4.5f);
    ASSERT_TRUE(game().click);
    EXPECT_EQ(game().click->name(), "TutorialHand");
}

}  // namespace
