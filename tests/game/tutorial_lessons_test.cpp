// The first-run tutorial's lessons: the opening, which cells each lesson accepts or refuses,
// the flight, merge and popup of an accepted tap, the two phases of lesson 2, the hand pointer,
// the lesson advance with one panel at a time, and the instruction texts by language.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/graphics.h"
#include "game/board/game.h"
#include "tutorial_fixture.h"

namespace {

using namespace tutorial_test;
using board_test::game;
using Panels = std::vector<std::string>;

constexpr const char* kLesson1English =
    "Click on the 1 empty grid to merge the 2 \"A\" into this grid\nand upgrade them to \"B\".";

float alphaOf(app::GameSession& session, const std::string& path) {
    engine::Element* element = session.scene().find(path);
    const auto* image = element ? element->getComponent<engine::Image>() : nullptr;
    return image ? image->color().a : -1;
}

engine::Vec3 worldOf(app::GameSession& session, const std::string& path) {
    engine::Element* element = session.scene().find(path);
    EXPECT_NE(element, nullptr) << path;
    return element ? element->worldPosition() : engine::Vec3{};
}

void expectAt(app::GameSession& session, const std::string& path, engine::Vec3 at,
              const std::string& what) {
    const engine::Vec3 found = worldOf(session, path);
    EXPECT_NEAR(found.x, at.x, 1e-3) << what;
    EXPECT_NEAR(found.y, at.y, 1e-3) << what;
}

TEST(TutorialOpening, AFreshStoreOpensLessonOneWithItsInstructionAndThePointer) {
    auto session = firstRun();
    EXPECT_EQ(shownPanels(*session), Panels{"Lesson1"});
    EXPECT_TRUE(tipShown());
    EXPECT_EQ(tip(), kLesson1English);
    EXPECT_FALSE(shown(*session, "Board")) << "the real board is hidden";
    EXPECT_FALSE(shown(*session, "Teach/Finish"));
    for (const char* button : {"Buttons/ClearA", "Buttons/Swap", "Buttons/Next"}) {
        EXPECT_FALSE(shown(*session, button)) << button;
    }
    EXPECT_EQ(cueCount(*session, "restart"), 1);
    EXPECT_TRUE(teach().teach1Sart);
    EXPECT_FALSE(teach().teach2Sart);

    // The hand pointer stands on cell 2 of the row, under the lesson's anchor.
    engine::Element* hand = pointerOf(*session, cellPath(1, 2));
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(hand->parent(), teach().teach1clickPos);
    const engine::Vec3 cell = worldOf(*session, cellPath(1, 2));
    EXPECT_NEAR(hand->worldPosition().x, cell.x, 1e-3);
    EXPECT_NEAR(hand->worldPosition().y, cell.y, 30) << "it bobs over the cell";
    for (int pos : {0, 1, 3, 4})
        EXPECT_EQ(pointerOf(*session, cellPath(1, pos)), nullptr) << pos;
    EXPECT_EQ(session->store().getInt("teached"), 0);
}

// Lesson 1 refuses the two cells that hold the "A"; any cell between them takes the merge.
TEST(TutorialLessonOne, RefusesTheLetterCellsAndMergesIntoAnyCellBetween) {
    for (int pos = 0; pos < 5; ++pos) {
        auto session = firstRun();
        session->clearTrace();
        tapLesson(*session, 1, pos);
        Teach1& cell = lessonCell<Teach1>(*session, 1, pos);
        if (pos == 0 || pos == 4) {
            EXPECT_EQ(session->traceLines("cue "), std::vector<std::string>{"cue noMerge"}) << pos;
            EXPECT_FALSE(cell.isMoved) << pos;
            EXPECT_NE(pointerOf(*session, cellPath(1, 2)), nullptr) << "nothing changes";
            session->frames(kFlightFrames + kPopupFrames);
            EXPECT_EQ(shownPanels(*session), Panels{"Lesson1"}) << pos;
            continue;
        }
        EXPECT_EQ(session->traceLines("cue "), std::vector<std::string>{"cue click"}) << pos;
        EXPECT_TRUE(cell.isMove && cell.isMoved) << pos;
        EXPECT_EQ(pointerOf(*session, cellPath(1, 2)), nullptr) << "the pointer goes at the tap";
        session->frames(kFlightFrames);
        EXPECT_FALSE(cell.isMove);
        EXPECT_FALSE(shown(*session, "Teach/Lesson1/A1"));
        EXPECT_FALSE(shown(*session, "Teach/Lesson1/A2"));
        ASSERT_TRUE(shown(*session, "Teach/Lesson1/Merge")) << "the \"B\" appears";
        expectAt(*session, "Teach/Lesson1/Merge", worldOf(*session, cellPath(1, pos)),
                 "in the tapped cell");
        EXPECT_EQ(popupText(), "100") << pos;
        EXPECT_EQ(game().AddSco->parent(), teach().teach1);
        EXPECT_EQ(cueCount(*session, "merge"), 1);
        session->frames(kPopupFrames);
        EXPECT_EQ(shownPanels(*session), Panels{"Lesson2"}) << pos;
    }
}

// The letters fly into the tapped cell over 0.4 s: half-way they are between their cells and
// the target.
TEST(TutorialLessonOne, TheLettersFlyIntoTheTappedCell) {
    auto session = firstRun();
    const engine::Vec3 start = worldOf(*session, "Teach/Lesson1/A1");
    const engine::Vec3 target = worldOf(*session, cellPath(1, 3));
    tapLesson(*session, 1, 3);
    session->frames(5);
    const float x = worldOf(*session, "Teach/Lesson1/A1").x;
    EXPECT_GT(x, start.x + 1);
    EXPECT_LT(x, target.x - 1);
    EXPECT_TRUE(shown(*session, "Teach/Lesson1/A1"));
}

// Each cell accepts one tap; and once one cell of the board has taken the lesson's tap, the
// other cells wait, so a second merge (and a second popup) cannot run in one lesson.
TEST(TutorialLessonOne, ASecondTapDuringTheMergeIsIgnored) {
    auto session = firstRun();
    tapLesson(*session, 1, 1);
    session->clearTrace();
    tapLesson(*session, 1, 1);
    tapLesson(*session, 1, 3);
    EXPECT_TRUE(session->traceLines("cue ").empty());
    EXPECT_FALSE(lessonCell<Teach1>(*session, 1, 3).isMoved);
    session->frames(kFlightFrames);
    expectAt(*session, "Teach/Lesson1/Merge", worldOf(*session, cellPath(1, 1)), "first cell");
    session->frames(kPopupFrames);
    EXPECT_EQ(shownPanels(*session), Panels{"Lesson2"});
    session->frames(kPopupFrames);
    EXPECT_EQ(shownPanels(*session), Panels{"Lesson2"}) << "one advance only";
    EXPECT_EQ(cueCount(*session, "merge"), 1);
}

struct RefusalCase {
    int lesson;
    int cells;
    int accepted;
};

// Lessons 3 and 4 take only the centre of their plus.
TEST(TutorialLessons, ThreeAndFourAcceptOnlyTheCentre) {
    for (const RefusalCase c : {RefusalCase{3, 5, 2}, RefusalCase{4, 5, 2}}) {
        auto session = firstRun();
        playLessonStep(*session, 1, 2);
        playLessonStep(*session, 2, 2);
        playLessonStep(*session, 2, 7);
        if (c.lesson == 4) playLessonStep(*session, 3, 2);
        ASSERT_EQ(shownPanels(*session), Panels{"Lesson" + std::to_string(c.lesson)});
        for (int pos = 0; pos < c.cells; ++pos) {
            if (pos == c.accepted) continue;
            session->clearTrace();
            tapLesson(*session, c.lesson, pos);
            EXPECT_EQ(session->traceLines("cue "), std::vector<std::string>{"cue noMerge"})
                << "lesson " << c.lesson << " pos " << pos;
        }
        session->clearTrace();
        tapLesson(*session, c.lesson, c.accepted);
        EXPECT_EQ(session->traceLines("cue "), std::vector<std::string>{"cue click"});
    }
}

TEST(TutorialLessonTwo, TwoPhasesWithABlankInstructionBetweenThem) {
    auto session = firstRun();
    playLessonStep(*session, 1, 2);
    ASSERT_EQ(shownPanels(*session), Panels{"Lesson2"});
    EXPECT_EQ(game().teach2JD, 1);
    EXPECT_TRUE(teach().teach2Sart);
    EXPECT_NE(pointerOf(*session, cellPath(2, 2)), nullptr) << "phase 1 points at pos 2";
    EXPECT_LT(alphaOf(*session, "Teach/Lesson2/PreviewB"), 0.5f) << "the preview is faded";

    // Phase 1 takes only pos 2; the others, pos 7 included, are refused.
    for (int pos : {0, 1, 3, 7, 8, 12, 14}) {
        session->clearTrace();
        tapLesson(*session, 2, pos);
        EXPECT_EQ(session->traceLines("cue "), std::vector<std::string>{"cue noMerge"}) << pos;
    }
    tapLesson(*session, 2, 2);
    session->clearTrace();
    tapLesson(*session, 2, 7);
    EXPECT_EQ(session->traceLines("cue "), std::vector<std::string>{"cue noMerge"})
        << "pos 7 while the phase-1 letters fly";
    session->frames(kFlightFrames);
    EXPECT_EQ(game().teach2JD, 2);
    EXPECT_TRUE(shown(*session, "Teach/Lesson2/MergeB"));
    EXPECT_FALSE(shown(*session, "Teach/Lesson2/A1"));
    EXPECT_FALSE(shown(*session, "Teach/Lesson2/A2"));
    EXPECT_FLOAT_EQ(alphaOf(*session, "Teach/Lesson2/PreviewB"), 1) << "the \"B\" becomes real";
    EXPECT_EQ(popupText(), "100");
    Teach2& first = lessonCell<Teach2>(*session, 2, 2);
    EXPECT_FALSE(first.isMoved) << "re-armed";
    EXPECT_NE(pointerOf(*session, cellPath(2, 7)), nullptr) << "phase 2 points at pos 7";

    session->frames(kPopupFrames);
    EXPECT_EQ(shownPanels(*session), Panels{"Lesson2"});
    EXPECT_EQ(tip(), " ");

    // Phase 2 refuses pos 2 (re-armed but no longer the lesson's cell) and takes pos 7.
    session->clearTrace();
    tapLesson(*session, 2, 2);
    EXPECT_EQ(session->traceLines("cue "), std::vector<std::string>{"cue noMerge"});
    tapLesson(*session, 2, 7);
    session->frames(kFlightFrames);
    EXPECT_EQ(game().teach2JD, 3);
    EXPECT_FALSE(shown(*session, "Teach/Lesson2/MergeB"));
    EXPECT_FALSE(shown(*session, "Teach/Lesson2/PreviewB"));
    EXPECT_TRUE(shown(*session, "Teach/Lesson2/MergeC"));
    expectAt(*session, "Teach/Lesson2/MergeC", worldOf(*session, cellPath(2, 7)), "at pos 7");
    EXPECT_EQ(popupText(), "<color=#4DFFBDFF><size=72>200</size></color>");
    session->frames(kPopupFrames);
    EXPECT_EQ(shownPanels(*session), Panels{"Lesson3"});

    // After phase 2 the lesson ignores taps without a sound.
    session->clearTrace();
    lessonCell<Teach2>(*session, 2, 2).onclicked();
    lessonCell<Teach2>(*session, 2, 4).onclicked();
    EXPECT_TRUE(session->traceLines("cue ").empty());
}

// Pos 7 tapped while the phase-1 popup is still up: the phase-2 popup replaces it, and its end
// opens lesson 3 once; no lesson is skipped.
TEST(TutorialLessonTwo, ATapBetweenThePhasesAdvancesOnce) {
    auto session = firstRun();
    playLessonStep(*session, 1, 2);
    tapLesson(*session, 2, 2);
    session->frames(kFlightFrames);
    ASSERT_EQ(game().teach2JD, 2);
    engine::ElementRef firstPopup = game().AddSco;
    ASSERT_TRUE(firstPopup);
    session->clearTrace();
    tapLesson(*session, 2, 7);
    EXPECT_EQ(session->traceLines("cue "), std::vector<std::string>{"cue click"});
    session->frames(kFlightFrames);
    EXPECT_FALSE(firstPopup) << "the phase-1 popup is replaced";
    EXPECT_EQ(popupText(), "<color=#4DFFBDFF><size=72>200</size></color>");
    session->frames(kPopupFrames);
    EXPECT_EQ(shownPanels(*session), Panels{"Lesson3"});
    session->frames(kPopupFrames);
    EXPECT_EQ(shownPanels(*session), Panels{"Lesson3"});
}

// Runs frames until the panel of `lesson` shows (its cells start in the next frame).
void runUntilLessonShows(app::GameSession& session, int lesson) {
    const std::string panel = "Teach/Lesson" + std::to_string(lesson);
    for (int frame = 0; frame < kFlightFrames + kPopupFrames && !shown(session, panel); ++frame)
        session.frames(1);
    ASSERT_TRUE(shown(session, panel)) << panel;
}

// A tap in the very frame in which a lesson opens comes before the cells' first per-frame
// step: the pointer cell must not place its pointer after the board has taken the tap, where
// it would stay on a cell already merged into (in lesson 2 through the whole of phase 2).
TEST(TutorialPointer, NoPointerAppearsAfterATapInTheFirstFrameOfALesson) {
    struct TapCase {
        int lesson, pos;
    };
    const std::vector<TapCase> cases{{2, 2}, {3, 2}, {4, 2}};
    for (const TapCase& c : cases) {
        auto session = firstRun();
        for (int lesson = 1; lesson < c.lesson; ++lesson) {
            tapLesson(*session, lesson, 2);
            if (lesson == 2) {
                runUntilLessonShows(*session, 2);
                session->frames(kFlightFrames + kPopupFrames);
                tapLesson(*session, 2, 7);
            }
            runUntilLessonShows(*session, lesson + 1);
        }
        tapLesson(*session, c.lesson, c.pos);
        ASSERT_TRUE(lessonCell<LessonCell>(*session, c.lesson, c.pos).isMoved) << c.lesson;
        session->frames(kFlightFrames);
        EXPECT_EQ(pointerOf(*session, cellPath(c.lesson, c.pos)), nullptr) << "lesson " << c.lesson;
    }
    // Lesson 2 goes on into phase 2 with only the pointer of pos 7.
    auto session = firstRun();
    tapLesson(*session, 1, 2);
    runUntilLessonShows(*session, 2);
    tapLesson(*session, 2, 2);
    session->frames(kFlightFrames + kPopupFrames);
    ASSERT_EQ(game().teach2JD, 2);
    EXPECT_EQ(pointerOf(*session, cellPath(2, 2)), nullptr);
    EXPECT_NE(pointerOf(*session, cellPath(2, 7)), nullptr);
}

TEST(TutorialLessons, ExtraStepsOfLessonsThreeAndFour) {
    auto session = firstRun();
    playLessonStep(*session, 1, 2);
    playLessonStep(*session, 2, 2);
    playLessonStep(*session, 2, 7);
    EXPECT_TRUE(shown(*session, "Teach/Lesson3/Target"));
    tapLesson(*session, 3, 2);
    EXPECT_FALSE(shown(*session, "Teach/Lesson3/Target")) << "lesson 3 hides image0 at the tap";
    session->frames(kFlightFrames);
    for (const char* letter : {"A1", "A2", "A3"}) {
        EXPECT_FALSE(shown(*session, std::string("Teach/Lesson3/") + letter)) << letter;
    }
    EXPECT_TRUE(shown(*session, "Teach/Lesson3/Merge"));
    session->frames(kPopupFrames);

    EXPECT_LT(alphaOf(*session, "Teach/Lesson4/Rule"), 0.5f);
    tapLesson(*session, 4, 2);
    EXPECT_FLOAT_EQ(alphaOf(*session, "Teach/Lesson4/Rule"), 1) << "lesson 4 lights image0";
    session->frames(kFlightFrames);
    EXPECT_TRUE(shown(*session, "Teach/Lesson4/Merge"));
    expectAt(*session, "Teach/Lesson4/Merge", worldOf(*session, cellPath(4, 2)), "centre");
}

// The whole sequence: one panel at a time, the popup scores, the cues, the pointers and the
// texts of each lesson; the closing panel hides the tip line and shows the finish button.
TEST(TutorialAdvance, OnePanelAtATimeFromLessonOneToTheClosingPanel) {
    struct Step {
        int lesson, pos;
        const char* popup;
        Panels after;
        int restartCues;  // lesson openings so far (the opening of lesson 1 counts)
    };
    const std::vector<Step> steps{
        {1, 2, "100", {"Lesson2"}, 2},
        {2, 2, "100", {"Lesson2"}, 2},
        {2, 7, "<color=#4DFFBDFF><size=72>200</size></color>", {"Lesson3"}, 3},
        {3, 2, "<color=#4DFFBDFF><size=72>200</size></color>", {"Lesson4"}, 4},
        {4, 2, "<color=#FFBF4DFF><size=81>400</size></color>", {"Closing"}, 4},
    };
    auto session = firstRun();
    for (const Step& step : steps) {
        const std::string name = std::to_string(step.lesson) + "/" + std::to_string(step.pos);
        EXPECT_NE(pointerOf(*session, cellPath(step.lesson, step.pos)), nullptr)
            << "the pointer shows the cell to tap, " << name;
        tapLesson(*session, step.lesson, step.pos);
        session->frames(kFlightFrames);
        EXPECT_EQ(popupText(), step.popup) << name;
        EXPECT_EQ(shownPanels(*session), Panels{"Lesson" + std::to_string(step.lesson)}) << name;
        session->frames(kPopupFrames);
        EXPECT_EQ(shownPanels(*session), step.after) << name;
        EXPECT_EQ(cueCount(*session, "restart"), step.restartCues) << name;
    }
    EXPECT_TRUE(teach().teach3Sart);
    EXPECT_TRUE(teach().teach4Sart);
    EXPECT_FALSE(tipShown()) << "the closing panel hides the tip line";
    EXPECT_TRUE(shown(*session, "Teach/Finish"));
    EXPECT_EQ(session->scene().find("Teach/Closing/LetUp")->getComponent<engine::Text>()->text(),
              "Let's go for a high score!");
    EXPECT_EQ(cueCount(*session, "merge"), 5);
    EXPECT_FALSE(shown(*session, "Board"));
    EXPECT_EQ(session->store().getInt("teached"), 0);
}

// The instruction after each opening, and the closing text, by device language; languages
// without a translation take English, and English keeps the scene's closing text.
TEST(TutorialTexts, EveryLessonSpeaksTheDevicesLanguage) {
    struct LanguageCase {
        const char* language;
        int lan;
        const char* closing;
    };
    const std::vector<LanguageCase> cases{
        {"English", 0, "Let's go for a high score!"},
        {"ChineseSimplified", 1, "让我们开始挑战高分吧！"},
        {"Chinese", 1, "让我们开始挑战高分吧！"},
        {"ChineseTraditional", 2, "讓我們開始挑戰高分吧！"},
        {"Japanese", 3, "得点に挑戦させてよ！"},
        {"Korean", 0, "Let's go for a high score!"},
    };
    for (const LanguageCase& c : cases) {
        auto session = firstRun(c.language);
        EXPECT_EQ(tip(), Teach::lessonText(1, c.lan)) << c.language;
        playLessonStep(*session, 1, 2);
        EXPECT_EQ(tip(), Teach::lessonText(2, c.lan)) << c.language;
        playLessonStep(*session, 2, 2);
        EXPECT_EQ(tip(), " ") << c.language;
        playLessonStep(*session, 2, 7);
        EXPECT_EQ(tip(), Teach::lessonText(3, c.lan)) << c.language;
        playLessonStep(*session, 3, 2);
        EXPECT_EQ(tip(), Teach::lessonText(4, c.lan)) << c.language;
        playLessonStep(*session, 4, 2);
        session->frames(1);
        EXPECT_EQ(
            session->scene().find("Teach/Closing/LetUp")->getComponent<engine::Text>()->text(),
            c.closing)
            << c.language;
    }
}

// Spot checks of the text table itself, one line of each lesson and language.
TEST(TutorialTexts, TheTableHoldsEachLessonInEachLanguage) {
    EXPECT_EQ(Teach::lessonText(1, 0), kLesson1English);
    EXPECT_EQ(Teach::lessonText(1, 7), kLesson1English) << "unknown codes take English";
    EXPECT_EQ(
        Teach::lessonText(2, 1),
        "字母可以横向或纵向移动\n所以以下这种情况也能合并。\n注意:浅色的 B 将在下一步变为实体。");
    EXPECT_EQ(Teach::lessonText(3, 3),
              "3個と同じアルファベットで、\n2倍の点数を得ることができます。");
    EXPECT_EQ(Teach::lessonText(4, 2), "4個 A 合並會直接升到 C 。");
    EXPECT_EQ(Teach::lessonText(2, 0),
              "Letters can move transversely or vertically,\nso in this case they can be "
              "merge.\nIn the next step, The dark \"B\" will become available.");
    EXPECT_EQ(Teach::lessonText(4, 0), "The 4 \"A\" merge can up to \"C\".");
}

}  // namespace
