// Merges played on a prepared board: the merge record at the tap, the landing with its score,
// popup and stored state, the clear of every "A" beyond "G", and the video countdowns.
#include <gtest/gtest.h>

#include <array>
#include <sstream>
#include <string>
#include <vector>

#include "app/session/element_dump.h"
#include "board_play_fixture.h"
#include "engine/render/draw_builder.h"
#include "game/CommonCode/tween.h"
#include "game/items/item_clear_a.h"
#include "game/items/item_swap.h"
#include "game/presentation/add_score.h"

namespace {

using namespace board_test;
using namespace play_test;

// The left, right, lower and upper neighbours of cell 12 on a board five cells wide: 12-1, 12+1,
// 12+5 and 12-5. The order matches slots 1 to 4 of the merge record, so one index serves this
// array, the record and the table columns.
constexpr std::array<int, 4> kSlotCells{11, 13, 17, 7};

// Copies the four separate level fields into slot order, so that a test can index them or compare
// the whole record at once. 25 marks a slot that takes no part, because 0 already means an empty
// cell.
std::array<int, 4> recordLevels(const Game& g) {
    return {g.soNum1, g.soNum2, g.soNum3, g.soNum4};
}
// The cells that belong to the levels above, slot for slot. 25 can mean "no cell" here because the
// board's cells run from 0 to 24.
std::array<int, 4> recordCells(const Game& g) {
    return {g.Num1Position, g.Num2Position, g.Num3Position, g.Num4Position};
}

// Two or three equal letters give the next level and four give the one after it: four A (1) make C
// (3). When two different pairs meet, the higher one merges, so A A B B joins only the B in cells
// 17 and 7 and gives 3. The flag three is false for four letters.
struct ExampleRow {
    const char* name;
    std::array<int, 4> levels;  // cells 11, 13, 17, 7
    std::array<bool, 4> joins;
    int result;  // 0: no merge
    bool three;
    bool four;
};

// The example table of merge resolution, tapped cell 12.
const std::vector<ExampleRow> kExamples{
    {"A A - -", {1, 1, 0, 0}, {true, true, false, false}, 2, false, false},
    {"A A A -", {1, 1, 1, 0}, {true, true, true, false}, 2, true, false},
    {"A A A A", {1, 1, 1, 1}, {true, true, true, true}, 3, false, true},
    {"B B B B", {2, 2, 2, 2}, {true, true, true, true}, 4, false, true},
    {"A A B B", {1, 1, 2, 2}, {false, false, true, true}, 3, false, false},
    {"A B A B", {1, 2, 1, 2}, {false, true, false, true}, 3, false, false},
    {"A A A B", {1, 1, 1, 2}, {true, true, true, false}, 2, true, false},
    {"A B C -", {1, 2, 3, 0}, {false, false, false, false}, 0, false, false},
};

// Each row is checked twice: one frame after the tap, when the sources are already empty but the
// result is still in flight, and again after the landing. A change that moves work from one moment
// to the other fails here even if the final board is right.
TEST(MergeExamples, TheTapEmptiesTheJoiningCellsAndFillsTheMergeRecord) {
    for (const ExampleRow& row : kExamples) {
        SCOPED_TRACE(row.name);
        const auto [l, r, b, a] = row.levels;
        auto session = startSession(storedBoard(aroundCentre(l, r, b, a)));
        Game& g = game();
        // Read before the tap, because the tap itself raises the count.
        const int emptyBefore = g.nullGrids;
        session->tapCell(12);
        session->frames(1);

        int joined = 0;
        for (int slot = 0; slot < 4; ++slot) {
            const int cell = kSlotCells[slot];
            const int level = row.levels[slot];
            if (row.joins[slot]) {
                ++joined;
                // The level has to be kept in the record, since the source cell is already 0 on
                // the board by now.
                EXPECT_EQ(recordLevels(g)[slot], level) << "slot " << slot + 1;
                EXPECT_EQ(recordCells(g)[slot], cell) << "slot " << slot + 1;
                EXPECT_EQ(g.gridAll[cell], 0) << "cell " << cell;
                EXPECT_EQ(gridAt(cell).gridValue, 0) << "cell " << cell;
                // The stored board keeps the letter until the move lands.
                EXPECT_EQ(storedCell(*session, cell), level) << "cell " << cell;
            } else {
                EXPECT_EQ(recordLevels(g)[slot], 25) << "slot " << slot + 1;
                EXPECT_EQ(recordCells(g)[slot], 25) << "slot " << slot + 1;
                EXPECT_EQ(g.gridAll[cell], level) << "cell " << cell;
            }
        }
        // Only the sources count as freed at this point. A A A B joins three letters, so the count
        // rises by 3; cell 12 is still empty and takes nothing off it.
        EXPECT_EQ(g.nullGrids, emptyBefore + joined);
        EXPECT_EQ(g.is3, row.three);
        // is3 and Is3 are separate fields. The tap sets both; the landing checks below and the
        // score test show them false again.
        EXPECT_EQ(g.Is3, row.three);
        EXPECT_EQ(g.is4, row.four);
        EXPECT_EQ(g.haveMerge, row.result != 0);
        EXPECT_EQ(moveInFlight(), row.result != 0);
        EXPECT_EQ(session->count("cue click"), row.result != 0 ? 1 : 0);
        // A B C has no equal letters, so no flight starts and there is nothing to land; the rest
        // of the loop body applies to merging rows only.
        if (row.result == 0) {
            EXPECT_EQ(g.mergePosition, 25);
            EXPECT_EQ(g.GridValue, 25);
            EXPECT_FALSE(g.dontClick) << "a tap that merges nothing uses nothing up";
            continue;
        }
        EXPECT_EQ(g.mergePosition, 12);
        EXPECT_EQ(g.GridValue, row.result);
        // The cell object holds the result from the tap on, while gridAll and the store get it at
        // the landing. Code that reads a level during the flight has to choose the right one of
        // the three.
        EXPECT_EQ(gridAt(12).gridValue, row.result);
        EXPECT_EQ(g.gridAll[12], 0) << "the result lands only with the flight";

        landMove(*session);
        EXPECT_EQ(g.gridAll[12], row.result);
        EXPECT_EQ(storedCell(*session, 12), row.result);
        EXPECT_EQ(shownAt(12), row.result);
        EXPECT_FLOAT_EQ(alphaAt(12), 1.0f);
        for (int slot = 0; slot < 4; ++slot) {
            const int cell = kSlotCells[slot];
            // Letters that did not join must survive the landing: in A A B B, cells 11 and 13 keep
            // 1 while 17 and 7 become 0.
            const int expected = row.joins[slot] ? 0 : row.levels[slot];
            EXPECT_EQ(g.gridAll[cell], expected) << "cell " << cell;
            EXPECT_EQ(storedCell(*session, cell), expected) << "cell " << cell;
            if (row.joins[slot]) {
                EXPECT_EQ(shownAt(cell), 0) << "cell " << cell;
            }
        }
        // The landing sets the whole record back to 25, including slots that joined, so nothing of
        // this merge is left for the next one.
        EXPECT_EQ(recordLevels(g), (std::array<int, 4>{25, 25, 25, 25}));
        EXPECT_EQ(recordCells(g), (std::array<int, 4>{25, 25, 25, 25}));
        EXPECT_EQ(g.mergePosition, 25);
        EXPECT_EQ(g.GridValue, 25);
        EXPECT_FALSE(g.haveMerge);
        EXPECT_FALSE(g.is3);
    }
}

// The points below follow one pattern. Two letters earn 100 times the result level less one, three
// earn double and four earn four times that: four E make G (7), so 600 * 4 = 2400. A clear starts
// from 10000 instead, giving 10000, 20000 and 40000.
struct ScoreRow {
    const char* name;
    std::array<int, 4> levels;  // cells 11, 13, 17, 7
    int onBoard;                // level left in cell 12; 0 after a clear
    int points;
    std::string popup;
};

// Points by result level and letters joined, and the popup's mark-up. The mark-up cases are
// tested in their order, so a three-letter merge shows the three-letter style whatever its
// points; the scoring clears is4 for results up to level 8, so only a four-letter jump beyond
// level 8 shows the four-letter style.
const std::vector<ScoreRow> kScores{
    {"two A make B", {1, 1, 0, 0}, 2, 100, "100"},
    {"three A make B", {1, 1, 1, 0}, 2, 200, "<color=#4DFFBDFF><size=72>200</size></color>"},
    {"four A make C", {1, 1, 1, 1}, 3, 800, "800"},
    {"two F make G", {6, 6, 0, 0}, 7, 600, "600"},
    {"three F make G", {6, 6, 6, 0}, 7, 1200, "<color=#4DFFBDFF><size=72>1200</size></color>"},
    {"four E make G", {5, 5, 5, 5}, 7, 2400, "2400"},
    {"two G clear", {7, 7, 0, 0}, 0, 10000, "<color=#F94AFBFF><size=90>10000</size></color>"},
    {"three G clear", {7, 7, 7, 0}, 0, 20000, "<color=#4DFFBDFF><size=72>20000</size></color>"},
    {"four F clear", {6, 6, 6, 6}, 0, 40000, "<color=#000000FF><size=111>40000</size></color>"},
    {"four G clear", {7, 7, 7, 7}, 0, 40000, "<color=#FFBF4DFF><size=81>40000</size></color>"},
};

// The dump of the whole scene and every drawn command's geometry, one string per frame.
std::string sceneNow(app::GameSession& session) {
    // The element dump catches differences in scene state, the draw list those in what reaches the
    // screen. Only image commands add a line of their own, with sprite, centre, size and alpha.
    std::ostringstream out;
    app::dumpElements(session.scene().root(), out);
    engine::DrawList list;
    engine::buildDrawList(session.scene(), list);
    for (const engine::DrawCommand& command : list.commands) {
        if (const auto* image = std::get_if<engine::DrawImage>(&command)) {
            out << image->sprite->name << ' ' << image->centre.x << ' ' << image->centre.y << ' '
                << image->size.x << ' ' << image->size.y << ' ' << image->tint.a << '\n';
        }
    }
    return out.str();
}

// The letters that fly show and draw the same, frame by frame, whether a letter at rest in its
// cell flies itself or, while it was still popping, a new image from its template flies.
TEST(MergeFlight, FlyingLettersLookTheSameWhetherTheyFlyThemselvesOrAreMadeAnew) {
    // One list of frames for each way of flying: runs[0] with the letter at rest, runs[1] with it
    // popping.
    std::vector<std::vector<std::string>> runs;
    for (const bool popping : {false, true}) {
        SCOPED_TRACE(popping ? "the left letter pops" : "both letters at rest");
        auto session = startSession(storedBoard(aroundCentre(2, 2, 0, 0)));
        session->frames(1);
        Grid& left = gridAt(11);
        const engine::Element* shown = left.numImage.get();
        ASSERT_NE(shown, nullptr);
        auto* pop = shown->getComponent<ImageNum>()->_tweenScale;
        ASSERT_NE(pop, nullptr);
        // Restarting the scale tween just before the tap puts the left letter in mid-pop, which is
        // what selects the second way of flying.
        if (popping) pop->replay();
        session->tapCell(12);
        std::vector<std::string> frames;
        // The tap takes effect in the next frame, so a frame must run before moveInFlight() can be
        // asked. Index 0 is therefore the tap frame in both runs.
        do {
            session->frames(1);
            frames.push_back(sceneNow(*session));
        } while (moveInFlight());
        // Two more frames let the comparison include the board after the landing.
        session->frames(2);
        frames.push_back(sceneNow(*session));
        EXPECT_EQ(shownAt(12), 3);
        runs.push_back(std::move(frames));
    }
    // Equal lengths mean that both flights take the same number of frames, and they keep the index
    // into runs[1] within range below.
    ASSERT_EQ(runs[0].size(), runs[1].size());
    for (std::size_t frame = 0; frame < runs[0].size(); ++frame) {
        // The popping letter's own scale shows only until it is replaced, in the tap frame.
        if (frame == 0) continue;
        EXPECT_EQ(runs[0][frame], runs[1][frame]) << "frame " << frame;
    }
    // Makes sure that the flight really showed a B; otherwise two equally empty scenes would pass
    // as the same.
    EXPECT_NE(runs[0][1].find("LetterB"), std::string::npos);
}

TEST(MergeScore, PointsAndPopupFollowTheScoreAndMarkUpTables) {
    for (const ScoreRow& row : kScores) {
        SCOPED_TRACE(row.name);
        const auto [l, r, b, a] = row.levels;
        // The best score starts at 100000, above the highest total reached here (1000 + 40000), so
        // no row sets a new best.
        auto session = startSession(storedBoard(aroundCentre(l, r, b, a), {}, 1000, 100000));
        Game& g = game();
        playTap(*session, 12);
        EXPECT_EQ(g.score, 1000 + row.points);
        EXPECT_EQ(g.addScore, row.points);
        EXPECT_EQ(session->store().getInt("score"), 1000 + row.points);
        EXPECT_EQ(textOf(g.Score), std::to_string(1000 + row.points));
        EXPECT_EQ(g.gridAll[12], row.onBoard);
        EXPECT_EQ(storedCell(*session, 12), row.onBoard);
        EXPECT_EQ(popupText(), row.popup);
        EXPECT_EQ(session->count("cue merge"), 1);
        // Both cues sound on a clear, since the clear is also a merge.
        EXPECT_EQ(session->count("cue clear"), row.onBoard == 0 ? 1 : 0);
        EXPECT_FALSE(g.Is3) << "the popup consumes the three-letter flag";
        EXPECT_FALSE(g.is4);
        EXPECT_FALSE(g.is3);
    }
}

TEST(MergeScore, PopupSitsOnTheTappedCellDriftsUpAndRemovesItself) {
    auto session = startSession(storedBoard(aroundCentre(1, 1, 0, 0)));
    Game& g = game();
    playTap(*session, 12);
    engine::Element* popup = g.AddSco.get();
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(popup->getComponent<AddScore>(), nullptr);
    const engine::Vec3 cell = gridAt(12).element().worldPosition();
    EXPECT_NEAR(popup->worldPosition().x, cell.x, 1e-3);
    const float startY = popup->worldPosition().y;
    EXPECT_NEAR(startY, cell.y, 30) << "one frame of drift at most";
    session->wait(0.5f);
    // Asked through g.AddSco, which turns false once the element is destroyed; the plain pointer
    // taken above would dangle.
    ASSERT_TRUE(g.AddSco);
    EXPECT_GT(g.AddSco->worldPosition().y, startY + 20);
    // 1.1 seconds in all since the landing, just past the popup's life.
    session->wait(0.6f);
    EXPECT_FALSE(g.AddSco) << "the popup is gone after about a second";
}

TEST(MergeScore, ANewPopupReplacesTheOneStillOnScreen) {
    std::map<int, int> letters = aroundCentre(1, 1, 0, 0);
    // Letters join across empty cells: from 16 the nearest letter to the left is on 15 and to the
    // right on 19. The A on 11, above 16, is gone after the first merge, so only the two B join,
    // for 200 points.
    letters[15] = 2;
    letters[19] = 2;  // a pair of B around cell 16
    auto session = startSession(storedBoard(letters));
    Game& g = game();
    playTap(*session, 12);
    // A second reference to the first popup. g.AddSco moves on to the new one, and this one shows
    // whether the old element was destroyed.
    engine::ElementRef first = g.AddSco;
    ASSERT_TRUE(first);
    session->wait(0.2f);  // the tap lock ends
    playTap(*session, 16);
    EXPECT_FALSE(first) << "the earlier popup was destroyed";
    EXPECT_EQ(popupText(), "200");
}

// The second merge may land in the very frame in which the first popup's second runs out; the
// replaced popup must not take the new one with it.
TEST(MergeScore, ALandingInTheFrameTheOldPopupEndsKeepsTheNewPopup) {
    // The frame in which the old popup ends relative to the second landing depends on the flight
    // and the tap lock, so the test sweeps the gap, with a fresh session each time, instead of
    // relying on one number.
    for (int delay = 4; delay <= 30; ++delay) {
        SCOPED_TRACE("frames between the landing and the second tap: " + std::to_string(delay));
        std::map<int, int> letters = aroundCentre(1, 1, 0, 0);
        letters[15] = 2;
        letters[19] = 2;
        auto session = startSession(storedBoard(letters));
        Game& g = game();
        playTap(*session, 12);
        session->frames(delay);
        // Drops the first merge's cue, so that the count below covers the second landing alone.
        session->clearTrace();
        playTap(*session, 16);
        EXPECT_EQ(g.gridAll[16], 3);
        EXPECT_EQ(popupText(), "200");
        EXPECT_EQ(session->count("cue merge"), 1);
    }
}

TEST(MergeScore, BestScoreIsStoredOnlyWhenPassed) {
    std::map<int, int> letters = aroundCentre(1, 1, 0, 0);
    // With cell 19 this makes a second pair of A that meets in cell 16, worth another 100 points.
    letters[15] = 1;
    letters[19] = 1;
    auto session = startSession(storedBoard(letters, {}, 900, 1000));
    Game& g = game();
    playTap(*session, 12);  // 900 + 100 = 1000: equal, not passed
    EXPECT_EQ(g.bestScore, 1000);
    EXPECT_EQ(session->traceLines("store bestScore ").size(), 0u);
    session->wait(0.2f);
    playTap(*session, 16);  // 1100
    EXPECT_EQ(g.bestScore, 1100);
    EXPECT_EQ(session->count("store bestScore 1100"), 1);
    EXPECT_EQ(textOf(g.BestScore), "1100");
}

TEST(MergeScore, AScoreAtTheTopIsHeldThereInsteadOfWrapping) {
    // The largest 32-bit signed int; adding points to it without a check would overflow.
    constexpr int kTop = 2147483647;
    struct Case {
        const char* name;
        std::array<int, 4> levels;  // cells 11, 13, 17, 7
        int score;
        int expected;
    };
    // At kTop - 50 the 100 points would go 50 too far and are cut. At kTop - 100 they land exactly
    // on the top, so that sum must come through whole.
    for (const Case& c : {Case{"A A at the top", {1, 1, 0, 0}, kTop, kTop},
                          Case{"G G G at the top", {7, 7, 7, 0}, kTop, kTop},
                          Case{"A A just below", {1, 1, 0, 0}, kTop - 50, kTop},
                          Case{"A A far below", {1, 1, 0, 0}, kTop - 100, kTop}}) {
        SCOPED_TRACE(c.name);
        const auto [l, r, b, a] = c.levels;
        auto session = startSession(storedBoard(aroundCentre(l, r, b, a), {}, c.score, kTop));
        Game& g = game();
        playTap(*session, 12);
        EXPECT_EQ(g.score, c.expected);
        EXPECT_EQ(session->store().getInt("score"), c.expected);
        EXPECT_EQ(textOf(g.Score), std::to_string(c.expected));
        EXPECT_EQ(g.bestScore, kTop);
        EXPECT_EQ(textOf(g.BestScore), std::to_string(kTop));
    }
}

TEST(MergeLanding, StoresTheSourcesTheResultAndTheScoreInOneFrame) {
    // Three B around cell 12, with nothing on its right, make C for 400 points: 50 + 400 = 450,
    // which also passes the best score of 0.
    auto session = startSession(storedBoard(aroundCentre(2, 0, 2, 2), {}, 50, 0));
    session->clearTrace();
    session->tapCell(12);
    session->frames(1);
    EXPECT_EQ(session->traceLines("store ").size(), 0u) << "nothing is stored at the tap";
    while (moveInFlight()) {
        // Clearing before each frame leaves only the trace of the last one, in which the flight
        // ended. The counts below therefore prove that all six writes fall in that single frame.
        session->clearTrace();
        session->frames(1);
    }
    for (const char* line : {"store 11 0", "store 17 0", "store 7 0", "store 12 3",
                             "store score 450", "store bestScore 450"}) {
        EXPECT_EQ(session->count(line), 1) << line;
    }
}

TEST(MergeLanding, PreviewInTheTappedCellGivesWayAndTheOtherBecomesReal) {
    auto session = startSession(storedBoard(aroundCentre(1, 1, 0, 0), {{12, 3}, {24, 2}}));
    Game& g = game();
    // Both must start as previews, or the checks after the merge would say nothing about how
    // previews are treated.
    ASSERT_TRUE(isPreviewAt(12));
    ASSERT_TRUE(isPreviewAt(24));
    playTap(*session, 12);
    EXPECT_EQ(g.gridAll[12], 2) << "the merge result, not the preview C";
    EXPECT_EQ(shownAt(12), 2);
    EXPECT_EQ(g.gridAll[24], 2) << "the other preview became a real letter";
    EXPECT_FLOAT_EQ(alphaAt(24), 1.0f);
    EXPECT_EQ(storedCell(*session, 24), 2);
}

TEST(MergeLanding, ABoardStepFollowsEveryMerge) {
    auto session = startSession(storedBoard(aroundCentre(1, 1, 0, 0), {{24, 2}}));
    Game& g = game();
    // These flags start opposite to the values expected below, so the checks pass only if the
    // landing's board step wrote them.
    g.isOverStep = false;
    g.mayMerge = true;
    g.isNoMerge = true;
    g.isChecked = true;
    playTap(*session, 12);
    EXPECT_TRUE(g.isOverStep);
    EXPECT_FALSE(g.isNoMerge);
    EXPECT_FALSE(g.isChecked);
    EXPECT_FALSE(g.isLonelyAll);
    // Exactly one write each: the step runs once per merge, not twice.
    EXPECT_EQ(session->traceLines("store NumNext1 ").size(), 1u) << "new preview letters";
    EXPECT_EQ(session->traceLines("store willLoadPosition1 ").size(), 1u);
}

// Keeps hold of a rising image so that the test can follow it to its end; the reference turns
// false when the image is destroyed. The cell serves the failure messages.
struct StrayA {
    int cell;
    engine::ElementRef image;
};

TEST(MergeClear, ResultBeyondGClearsEveryALetterButNotAPreviewA) {
    // A pair of G around cell 12, four real "A" elsewhere, a preview "A" in cell 20.
    std::map<int, int> letters = aroundCentre(7, 7, 0, 0);
    // None of these shares a row or column with cell 12, so they cannot join the merge and can
    // vanish only through the clear.
    const std::vector<int> aCells{1, 9, 15, 23};
    for (int cell : aCells)
        letters[cell] = 1;
    // A letter other than A, to show that the clear is selective.
    letters[4] = 2;
    auto session = startSession(storedBoard(letters, {{20, 1}}, 0, 0));
    Game& g = game();
    ASSERT_TRUE(isPreviewAt(20));
    // The preview's cell still counts as empty here, which is why its turning real takes one off
    // the total below.
    const int emptyBefore = g.nullGrids;
    playTap(*session, 12);

    EXPECT_EQ(g.gridAll[12], 0) << "level 8 is never placed";
    EXPECT_EQ(shownAt(12), 0);
    EXPECT_EQ(gridAt(12).gridValue, 0);
    EXPECT_EQ(g.GridValue, 25);
    std::vector<StrayA> strays;
    for (int cell : aCells) {
        EXPECT_EQ(g.gridAll[cell], 0) << "cell " << cell;
        EXPECT_EQ(gridAt(cell).gridValue, 0) << "cell " << cell;
        EXPECT_EQ(storedCell(*session, cell), 0) << "cell " << cell;
        // Only a solid A fails. The cell may hold no image, or a faint one, since the landing also
        // deals new previews.
        EXPECT_FALSE(gridAt(cell).numImage && shownAt(cell) == 1 && alphaAt(cell) > 0.5f);
        ASSERT_TRUE(gridAt(cell).flyA) << "a stray A rises from cell " << cell;
        strays.push_back({cell, gridAt(cell).flyA});
    }
    EXPECT_EQ(g.gridAll[4], 2) << "other letters stay";
    EXPECT_EQ(g.gridAll[20], 1) << "the preview A became real in the same landing";
    EXPECT_FLOAT_EQ(alphaAt(20), 1.0f);
    EXPECT_FALSE(gridAt(20).flyA);
    // Two sources and four cleared A leave the board; the preview A takes a cell.
    EXPECT_EQ(g.nullGrids, emptyBefore + 2 + 4 - 1);
    EXPECT_TRUE(g.haveFlyA);
    EXPECT_EQ(g.score, 10000);

    // The stray images rise and narrow, and go after a second.
    const engine::Vec3 start = gridAt(9).element().worldPosition();
    session->wait(0.5f);
    for (const StrayA& stray : strays) {
        ASSERT_TRUE(stray.image) << "cell " << stray.cell;
        // Half a second is the middle of the image's life, so the bounds leave room on both sides
        // of half width.
        EXPECT_LT(stray.image->localScale.x, 0.75f);
        EXPECT_GT(stray.image->localScale.x, 0.25f);
    }
    // strays[1] is the image from cell 9, the second entry of aCells, and start was taken from
    // that same cell.
    EXPECT_GT(strays[1].image->worldPosition().y, start.y + 100);
    EXPECT_NEAR(strays[1].image->worldPosition().x, start.x, 1e-3) << "x is not animated";
    session->wait(0.6f);
    for (const StrayA& stray : strays) {
        EXPECT_FALSE(stray.image) << "cell " << stray.cell;
    }
    EXPECT_FALSE(g.haveFlyA);
}

TEST(MergeCountdowns, FallByOnePerMergeAndStayAtZero) {
    Stored stored = storedBoard(aroundCentre(1, 1, 0, 0));
    stored["iCACountdown"] = 2;
    // A countdown already at zero must neither go negative nor be written again, so both the value
    // and the absence of a store line are checked.
    stored["swapCountdown"] = 0;
    auto session = startSession(stored);
    ASSERT_NE(ItemClearA::_instance, nullptr);
    ASSERT_NE(ItemSwap::_instance, nullptr);
    ASSERT_EQ(ItemClearA::_instance->iCACountdown, 2);
    playTap(*session, 12);
    EXPECT_EQ(ItemClearA::_instance->iCACountdown, 1);
    EXPECT_EQ(session->count("store iCACountdown 1"), 1);
    EXPECT_EQ(ItemSwap::_instance->swapCountdown, 0);
    EXPECT_EQ(session->traceLines("store swapCountdown ").size(), 0u);
}

// The refusal leaves no trace but the sound: no flight starts, the board is unchanged and
// dontClick stays false, so the tap is not used up.
TEST(CellTaps, AnOccupiedCellIsRefusedWithASound) {
    auto session = startSession(storedBoard(aroundCentre(1, 1, 0, 0)));
    Game& g = game();
    const auto before = g.gridAll;
    session->tapCell(11);
    session->frames(1);
    EXPECT_EQ(session->count("cue noMerge"), 1);
    EXPECT_FALSE(moveInFlight());
    EXPECT_EQ(g.gridAll, before);
    EXPECT_FALSE(g.dontClick);
}

}  // namespace
