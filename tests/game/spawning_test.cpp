// Letter spawning on a running board: spawn bands, preview letters and their stored cells, the
// first deal, and preview letters turning real.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "board_session_fixture.h"
#include "engine/core/random.h"

namespace {

using namespace board_test;

// The empty cells of the board in cell-index order.
std::vector<int> emptyCells(const board::Board& cells) {
    // Position draws in these tests are ordinals into this list, not cell numbers. The ascending
    // order therefore matters: with cells 22, 23 and 24 empty, ordinal 1 means cell 23.
    std::vector<int> empty;
    for (int cell = 0; cell < 25; ++cell) {
        if (cells[cell] == 0) empty.push_back(cell);
    }
    return empty;
}

std::set<int> previewCells() {
    std::set<int> cells;
    for (int cell = 0; cell < 25; ++cell) {
        if (isPreviewAt(cell)) cells.insert(cell);
    }
    return cells;
}

// The three position draws of one preview step among `empty` cells, as the game makes them
// after its two level draws, for a random source seeded with `seed`.
struct PositionDraws {
    int first, second, third;
};
// Mirrors the game's order of calls on the random source. The two discarded draws stand for the
// level draws and must keep the same count and bounds, or the position draws here no longer match
// the game's. The third draw is taken here in every case, but the game uses it only when the first
// two are equal.
PositionDraws positionDrawsFor(std::uint64_t seed, int empty) {
    engine::Random random(seed);
    random.range(0, 100);
    random.range(0, 100);
    PositionDraws draws{};
    draws.first = random.range(0, empty);
    draws.second = random.range(0, empty);
    draws.third = random.range(0, empty);
    return draws;
}

// A seed whose second position draw equals the first, and whose redraw equals it again
// (`tieAgain`) or differs.
std::uint64_t seedWithTie(int empty, bool tieAgain) {
    // The search has no upper limit, so the wanted pattern must be possible. With one empty cell
    // all three draws are the same ordinal, and asking for a differing redraw would never return.
    // A double tie among 25 cells turns up in roughly one seed of 625, among 3 cells in one of 9.
    for (std::uint64_t seed = 1;; ++seed) {
        const PositionDraws d = positionDrawsFor(seed, empty);
        if (d.first == d.second && (d.third == d.first) == tieAgain) return seed;
    }
}

// Runs the preview step on both sides of the threshold: three empty cells reach twoNumRange and
// ask for two letters, two empty cells ask for one. Each seed gets a new session, so the
// expectations are computed from the positions and levels the game drew rather than from fixed
// numbers.
TEST(SpawnBands, TwoLettersFromTheLowerThresholdOneBelowIt) {
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        for (int empty : {3, 2}) {  // twoNumRange is 3 in the scene
            auto session = startSession(boardWithEmptyTail(empty), seed);
            Game& g = game();
            ASSERT_EQ(g.twoNumRange, 3);
            ASSERT_EQ(g.nullGrids, empty);
            ASSERT_TRUE(previewCells().empty());
            // Start-up has already written to the store, so the trace is emptied here. The counts
            // of exactly one store per level below then cover this preview step alone.
            session->clearTrace();
            g.WillNumRandom();
            g.WillFillIn();

            // Previews leave gridAll at 0, so the list of empty cells is the same after the step
            // as before it. It turns the drawn ordinals into the cell numbers that
            // willLoadPosition1 and willLoadPosition2 hold.
            const std::vector<int> free = emptyCells(g.gridAll);
            const int first = free[g.willNumPosition1];
            EXPECT_EQ(session->store().getInt("willLoadPosition1"), first);
            std::set<int> expected{first};
            if (empty == 3) {
                EXPECT_EQ(g.willCount, 2);
                // When both ordinals are still equal after the redraw, the second preview has no
                // cell of its own: its stored position is 99, the value for none, while willCount
                // stays 2.
                if (g.willNumPosition2 != g.willNumPosition1) {
                    expected.insert(free[g.willNumPosition2]);
                    EXPECT_EQ(session->store().getInt("willLoadPosition2"),
                              free[g.willNumPosition2]);
                } else {
                    EXPECT_EQ(session->store().getInt("willLoadPosition2"), 99);
                }
            } else {
                EXPECT_EQ(g.willCount, 1);
                EXPECT_EQ(session->store().getInt("willLoadPosition2"), 99);
            }
            EXPECT_EQ(session->store().getInt("willCount"), g.willCount);
            EXPECT_EQ(previewCells(), expected) << "seed " << seed << ", " << empty << " empty";
            // Both preview levels are stored in every band.
            EXPECT_EQ(session->count("store NumNext1 " + std::to_string(g.NumNext1)), 1);
            EXPECT_EQ(session->count("store NumNext2 " + std::to_string(g.NumNext2)), 1);
            for (int cell : expected) {
                // On a tie the set holds only the first cell, which must show NumNext1; the second
                // level is stored but not shown.
                const int level = cell == first ? g.NumNext1 : g.NumNext2;
                EXPECT_EQ(shownAt(cell), level);
                EXPECT_FLOAT_EQ(alphaAt(cell), board::kPreviewAlpha);
                EXPECT_EQ(gridAt(cell).gridValue, 0);
            }
            EXPECT_EQ(g.nullGrids, empty) << "previews stay empty cells";
            EXPECT_EQ(letterCount(g.gridAll), 25 - empty);
        }
    }
}

// Compares the game with the draws predicted for a chosen seed, once with a redraw that settles
// the tie and once with one that repeats it. In both cases the third draw becomes the second
// position, so there is no further attempt after a second tie.
TEST(SpawnBands, AnEqualSecondPositionIsDrawnOnceMore) {
    constexpr int kEmpty = 3;
    for (bool tieAgain : {false, true}) {
        const std::uint64_t seed = seedWithTie(kEmpty, tieAgain);
        const PositionDraws draws = positionDrawsFor(seed, kEmpty);
        auto session = startSession(boardWithEmptyTail(kEmpty));
        Game& g = game();
        // Starting the session may use up random numbers, so the seed is set only now, directly
        // before the preview step. Any draw between this line and WillNumRandom would shift the
        // sequence away from positionDrawsFor.
        session->scene().random().reseed(seed);
        g.WillNumRandom();
        g.WillFillIn();
        const std::vector<int> free = emptyCells(g.gridAll);
        EXPECT_EQ(g.willNumPosition1, draws.first);
        EXPECT_EQ(g.willNumPosition2, draws.third) << "the redraw stands";
        EXPECT_EQ(g.willCount, 2);
        if (tieAgain) {
            EXPECT_EQ(previewCells(), std::set<int>{free[draws.first]});
            EXPECT_EQ(session->store().getInt("willLoadPosition2"), 99);
        } else {
            EXPECT_EQ(previewCells(), (std::set<int>{free[draws.first], free[draws.third]}));
            EXPECT_EQ(session->store().getInt("willLoadPosition2"), free[draws.third]);
        }
    }
}

TEST(SpawnBands, OneEmptyCellInBandTwoGetsOnePreview) {
    auto session = startSession(boardWithEmptyTail(1));
    Game& g = game();
    // Lowering the threshold to 1 makes a single empty cell count as the two-letter band. Both
    // ordinals can only be 0, which is cell 24, so a tie is certain: willCount is 2, yet one
    // preview is placed and the second position is stored as 99.
    g.twoNumRange = 1;
    g.WillNumRandom();
    g.WillFillIn();
    EXPECT_EQ(g.willNumPosition1, 0);
    EXPECT_EQ(g.willNumPosition2, 0);
    EXPECT_EQ(g.willCount, 2);
    EXPECT_EQ(previewCells(), std::set<int>{24});
    EXPECT_EQ(session->store().getInt("willLoadPosition1"), 24);
    EXPECT_EQ(session->store().getInt("willLoadPosition2"), 99);
}

// On a full board the trace is checked instead of the stored value, because a position from an
// earlier step could still be in the store. willCount is nevertheless 1, since zero empty cells
// lie below the two-letter threshold.
TEST(SpawnBands, NoEmptyCellPlacesNothing) {
    auto session = startSession(boardWithEmptyTail(0));
    Game& g = game();
    session->clearTrace();
    g.WillNumRandom();
    g.WillFillIn();
    EXPECT_TRUE(previewCells().empty());
    EXPECT_TRUE(session->traceLines("store willLoadPosition1").empty());
    EXPECT_EQ(g.willCount, 1);
}

TEST(FirstDeal, EqualPositionsPlaceOnlyTheFirstLetter) {
    // The first deal makes its draws in the same order as a preview step, two levels and then the
    // positions, so the same seed search serves here with all 25 cells empty.
    const std::uint64_t seed = seedWithTie(25, true);
    auto session = startSession(gameInProgress());
    Game& g = game();
    g.canMerge = true;  // keep the deal even though one letter cannot merge
    session->scene().random().reseed(seed);
    g.StartFunc();
    EXPECT_EQ(g.NumPosition1, g.NumPosition2);
    EXPECT_EQ(letterCount(g.gridAll), 1);
    // On an empty board the ordinal and the cell number are the same, so NumPosition1 indexes
    // gridAll and names the stored key directly. The letter has to agree in four places: the
    // array, the store, the cell's gridValue and an image at full opacity.
    EXPECT_EQ(g.gridAll[g.NumPosition1], g.Num1);
    EXPECT_EQ(session->store().getInt(std::to_string(g.NumPosition1)), g.Num1);
    EXPECT_EQ(gridAt(g.NumPosition1).gridValue, g.Num1);
    EXPECT_FLOAT_EQ(alphaAt(g.NumPosition1), 1.0f);
    EXPECT_EQ(g.nullGrids, 24);
}

TEST(FirstDeal, TwoLettersAtTheDrawnOrdinalsOfAnEmptyBoard) {
    for (std::uint64_t seed = 1; seed <= 10; ++seed) {
        Stored stored = gameInProgress();
        // With the game-over flag set, start-up deals a fresh board instead of loading the stored
        // letters. The test therefore sees the deal that start-up itself accepted, without calling
        // StartFunc.
        stored["isGameOver"] = 1;
        auto session = startSession(stored, seed);
        Game& g = game();
        ASSERT_NE(g.NumPosition1, g.NumPosition2) << "an accepted deal has two letters";
        EXPECT_EQ(g.gridAll[g.NumPosition1], g.Num1);
        EXPECT_EQ(g.gridAll[g.NumPosition2], g.Num2);
        for (int level : {g.Num1, g.Num2, g.NumNext1, g.NumNext2}) {
            EXPECT_GE(level, 1);
            EXPECT_LE(level, 3);
        }
        // The previews are dealt among the 23 cells left empty.
        const std::vector<int> free = emptyCells(g.gridAll);
        std::set<int> expected{free[g.willNumPosition1]};
        if (g.willNumPosition2 != g.willNumPosition1) expected.insert(free[g.willNumPosition2]);
        EXPECT_EQ(previewCells(), expected) << "seed " << seed;
        // Two letters leave 23 empty cells, which falls in the third band. A willCount of 3 still
        // goes with at most two previews, as the set above shows.
        EXPECT_EQ(g.willCount, 3);
    }
}

TEST(NowFillIn, TurnsEveryPreviewOnAnEmptyCellIntoARealLetter) {
    auto session = startSession(gameInProgress());
    Game& g = game();
    // The image pointers are kept to prove that the preview's element is reused and made opaque,
    // not destroyed and created anew.
    engine::Element* image5 = gridAt(5).numImage.get();
    engine::Element* image20 = gridAt(20).numImage.get();
    session->clearTrace();
    g.NowFillIn();

    EXPECT_EQ(g.gridAll[5], 2);
    EXPECT_EQ(g.gridAll[20], 1);
    EXPECT_EQ(gridAt(5).gridValue, 2);
    EXPECT_EQ(gridAt(20).gridValue, 1);
    EXPECT_EQ(gridAt(5).numImage.get(), image5) << "the preview's image becomes the letter";
    EXPECT_EQ(gridAt(20).numImage.get(), image20);
    EXPECT_FLOAT_EQ(alphaAt(5), 1.0f);
    EXPECT_FLOAT_EQ(alphaAt(20), 1.0f);
    // The stored game has 18 empty cells, its two preview cells included; each preview that turns
    // real takes one away.
    EXPECT_EQ(g.nullGrids, 16);
    const std::vector<std::string> stores = session->traceLines("store ");
    EXPECT_EQ(stores, (std::vector<std::string>{"store 5 2", "store 20 1"}));
}

TEST(NowFillIn, APreviewReplacedByARealLetterDisappears) {
    auto session = startSession(gameInProgress());
    Game& g = game();
    // A merge result lands on the first preview's cell.
    board::placeLetterImage(g, 5, 3);
    // placeLetterImage changes only the image, so the array, the cell's value and the count of
    // empty cells are set by hand to complete the merge result. NowFillIn must then skip cell 5:
    // it writes only cell 20 and lowers nullGrids once more, from 17 to 16.
    g.gridAll[5] = 3;
    gridAt(5).gridValue = 3;
    g.nullGrids -= 1;
    session->clearTrace();
    g.NowFillIn();
    EXPECT_EQ(g.gridAll[5], 3);
    EXPECT_EQ(g.gridAll[20], 1);
    EXPECT_EQ(session->traceLines("store "), std::vector<std::string>{"store 20 1"});
    EXPECT_EQ(g.nullGrids, 16);
}

// The order is checked through the stores: the old previews are written as letters before the new
// levels, so new previews cannot land on cells 5 and 20. With 16 cells left empty the step ends by
// storing a willCount of 3.
TEST(Next, PreviewsBecomeRealThenNewPreviewsAreDrawn) {
    auto session = startSession(gameInProgress());
    Game& g = game();
    session->clearTrace();
    g.Next();
    EXPECT_EQ(g.gridAll[5], 2);
    EXPECT_EQ(g.gridAll[20], 1);
    const std::vector<std::string> stores = session->traceLines("store ");
    ASSERT_GE(stores.size(), 5u);
    EXPECT_EQ(stores[0], "store 5 2");
    EXPECT_EQ(stores[1], "store 20 1");
    EXPECT_EQ(storedKeyOf(stores[2]), "NumNext1");
    EXPECT_EQ(storedKeyOf(stores[3]), "NumNext2");
    EXPECT_EQ(stores.back(), "store willCount 3");
    const std::set<int> previews = previewCells();
    EXPECT_FALSE(previews.empty());
    for (int cell : previews)
        EXPECT_EQ(g.gridAll[cell], 0);
    EXPECT_TRUE(previews.count(session->store().getInt("willLoadPosition1")));
}

TEST(LetterImages, PlacingReplacesTheCellImageAtTheCellPosition) {
    auto session = startSession(gameInProgress());
    Game& g = game();
    engine::Element* old = gridAt(12).numImage.get();
    engine::Element* placed = board::placeLetterImage(g, 12, 6);
    ASSERT_NE(placed, nullptr);
    EXPECT_TRUE(old->isDestroyed());
    EXPECT_EQ(gridAt(12).numImage.get(), placed);
    EXPECT_EQ(placed->parent(), g.grid[12]);
    const engine::Vec3 cell = g.grid[12]->worldPosition();
    const engine::Vec3 at = placed->worldPosition();
    EXPECT_FLOAT_EQ(at.x, cell.x);
    EXPECT_FLOAT_EQ(at.y, cell.y);
    // Only x and y come from the cell; the depth is fixed at 1.
    EXPECT_FLOAT_EQ(at.z, 1.0f);
    EXPECT_EQ(shownAt(12), 6);
    EXPECT_EQ(g.gridAll[12], 4) << "placing an image leaves the board array alone";
    // Levels without a template change nothing.
    EXPECT_EQ(board::placeLetterImage(g, 12, 8), nullptr);
    // Cells run from 0 to 24, so 25 is refused with a null result too, and the image placed before
    // stays where it is.
    EXPECT_EQ(board::placeLetterImage(g, 25, 1), nullptr);
    EXPECT_EQ(gridAt(12).numImage.get(), placed);
    // The children are counted after one more frame; a replaced image still attached by then would
    // make three.
    session->frames(1);
    EXPECT_EQ(g.grid[12]->children().size(), 2u) << "the Back highlight and one letter";
}

}  // namespace
