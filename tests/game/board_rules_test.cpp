/*
 * Checks the board rules as plain functions of integers or of a 25-cell array, with no scene or
 * session running. Two helpers build the input boards: one puts a few letters on an empty board,
 * the other fills the board with a pattern that cannot merge and then punches holes in it. Most
 * tests walk a table of cases and label a failure with the case that caused it. No test leaves
 * state behind for another.
 */
#include "game/board/board_rules.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace {

using board::Board;

// A board with the given (cell, level) letters; every other cell empty.
Board boardWith(std::initializer_list<std::pair<int, int>> letters) {
    // The braces zero all the cells, and 0 means empty, so only the listed letters need writing.
    Board result{};
    for (const auto& [cell, level] : letters)
        result[cell] = level;
    return result;
}

// A board with every cell holding a letter except `empty`. Level 1 + (row + 2 * column) % 5
// differs along every row and column and among the four neighbours of any cell, so that a
// single hole cannot merge.
Board fullBoardExcept(std::initializer_list<int> empty) {
    Board result{};
    // Around cell 12 (row 2, column 2, level 2) this gives 5 on the left, 4 on the right, 1 above
    // and 3 below, so a hole there sees no equal pair.
    for (int cell = 0; cell < 25; ++cell)
        result[cell] = 1 + (cell / 5 + 2 * (cell % 5)) % 5;
    for (int cell : empty)
        result[cell] = 0;
    return result;
}

TEST(DrawLevel, SplitsTheHundredDrawsSeventySixTwentyFour) {
    // Probes both sides of each boundary, 75/76 and 95/96, and both ends of the range.
    const std::vector<std::pair<int, int>> cases{{0, 1},  {75, 1}, {76, 2},
                                                 {95, 2}, {96, 3}, {99, 3}};
    for (const auto& [r, level] : cases)
        EXPECT_EQ(board::drawLevel(r), level) << "r = " << r;
    // The three expected counts add up to 100, so a draw that gave any other level would leave one
    // of them short.
    int a = 0, b = 0, c = 0;
    for (int r = 0; r < 100; ++r) {
        const int level = board::drawLevel(r);
        a += level == 1;
        b += level == 2;
        c += level == 3;
    }
    EXPECT_EQ(a, 76);
    EXPECT_EQ(b, 20);
    EXPECT_EQ(c, 4);
}

TEST(SpawnBand, ThresholdsAreGreaterOrEqual) {
    struct Case {
        int nullGrids, three, two, band;
    };
    // With thresholds 1 and 1, one empty cell meets both and the higher band wins. With 26 and 0,
    // even a full board reaches band 2, because 0 >= 0.
    const std::vector<Case> cases{
        {25, 10, 3, 3}, {10, 10, 3, 3}, {9, 10, 3, 2}, {3, 10, 3, 2},
        {2, 10, 3, 1},  {0, 10, 3, 1},  {1, 1, 1, 3},  {0, 26, 0, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(board::spawnBand(c.nullGrids, c.three, c.two), c.band)
            << c.nullGrids << " empty, thresholds " << c.three << "/" << c.two;
    }
    EXPECT_FALSE(board::dealsTwo(1));
    EXPECT_TRUE(board::dealsTwo(2));
    EXPECT_TRUE(board::dealsTwo(3));
}

TEST(CellKey, IsTheDecimalIndex) {
    // No padding: the session fixtures store cells under std::to_string(cell), and a key such as
    // "07" would miss them.
    EXPECT_EQ(board::cellKey(0), "0");
    EXPECT_EQ(board::cellKey(7), "7");
    EXPECT_EQ(board::cellKey(24), "24");
}

// The new-board check and the idle prompt both ask for the first empty mergeable cell.
TEST(AnyMergeableCell, FindsTheFirstEmptyCellBetweenTwoEqualNearestLetters) {
    struct Case {
        std::string what;
        Board board;
        int firstMergeable;
    };
    // 25 is one past the last cell and means that no cell qualifies. Letters in 4 and 20 are both
    // seen from cell 0, along its row and down its column; cell 24 sees them too, but the lowest
    // index is returned.
    const std::vector<Case> cases{
        {"empty board", Board{}, 25},
        {"one letter", boardWith({{12, 1}}), 25},
        {"equal pair side by side in a row", boardWith({{0, 1}, {1, 1}}), 25},
        {"equal pair one above the other", boardWith({{2, 2}, {7, 2}}), 25},
        {"equal pair with one cell between", boardWith({{0, 1}, {2, 1}}), 1},
        {"equal pair at both ends of a row", boardWith({{10, 1}, {14, 1}}), 11},
        {"equal pair at both ends of a column", boardWith({{3, 3}, {23, 3}}), 8},
        {"equal pair on a diagonal (corner cell sees both)", boardWith({{0, 1}, {6, 1}}), 1},
        {"equal pair in different rows and columns", boardWith({{4, 2}, {20, 2}}), 0},
        {"different letters", boardWith({{0, 1}, {2, 2}}), 25},
        {"a nearer letter blocks", boardWith({{10, 1}, {11, 2}, {13, 1}}), 25},
        {"two different pairs", boardWith({{0, 2}, {2, 2}, {20, 1}, {22, 1}}), 1},
        {"full board", fullBoardExcept({}), 25},
        {"boxed-in hole between different letters", fullBoardExcept({12}), 25},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(board::anyMergeableCell(c.board), c.firstMergeable) << c.what;
    }
}

TEST(IsMergeable, AskedOnlyOfEmptyCellsAndSeesThroughEmptyCells) {
    const Board row = boardWith({{10, 1}, {14, 1}});
    EXPECT_TRUE(board::isMergeable(row, 11));
    EXPECT_TRUE(board::isMergeable(row, 12));
    EXPECT_TRUE(board::isMergeable(row, 13));
    EXPECT_FALSE(board::isMergeable(row, 10)) << "a cell holding a letter";
    EXPECT_FALSE(board::isMergeable(row, 7)) << "another row sees neither letter";
    // Four directions: an above/below pair and a left/right pair of another level both count.
    const Board cross = boardWith({{7, 3}, {17, 3}, {11, 1}, {13, 2}});
    // Only the vertical pair matches: 7 and 17 hold 3, while 11 and 13 hold 1 and 2. One equal
    // pair is enough.
    EXPECT_TRUE(board::isMergeable(cross, 12));
    // Outside the board.
    EXPECT_FALSE(board::isMergeable(row, -1));
    // The "none" result of anyMergeableCell may be passed in and simply reads as not mergeable.
    EXPECT_FALSE(board::isMergeable(row, 25));
}

TEST(HasTouchingEmptyCells, LooksForTwoEmptyNeighbours) {
    struct Case {
        std::string what;
        Board board;
        bool touching;
    };
    // Cells 4 and 5 have consecutive indices, but one ends row 0 and the other starts row 1, so
    // comparing indices alone would be wrong.
    const std::vector<Case> cases{
        {"empty board", Board{}, true},
        {"full board", fullBoardExcept({}), false},
        {"single hole", fullBoardExcept({12}), false},
        {"holes on a diagonal", fullBoardExcept({0, 6, 12, 18, 24}), false},
        {"holes side by side", fullBoardExcept({13, 14}), true},
        {"holes one above the other", fullBoardExcept({4, 9}), true},
        {"holes across the row break do not touch", fullBoardExcept({4, 5}), false},
        {"corner pair at the bottom", fullBoardExcept({20, 21}), true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(board::hasTouchingEmptyCells(c.board), c.touching) << c.what;
    }
}

}  // namespace
