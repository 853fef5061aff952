// Merge rules on plain board arrays: the nearest letter per slot and the decision which letters
// join and what they make.
#include "game/board/merge_rules.h"

#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace {

using board::MergeDecision;
using Board = std::array<int, 25>;
using Joins = std::array<bool, 4>;

Board boardWith(std::initializer_list<std::pair<int, int>> letters) {
    Board result{};
    for (const auto& [cell, level] : letters)
        result[cell] = level;
    return result;
}

// Cell 12 (row 2, column 2) with the given levels in cells 11, 13, 17 and 7 (slots 1 to 4:
// left, right, below, above); 0 leaves the cell empty.
Board aroundCentre(int left, int right, int below, int above) {
    return boardWith({{11, left}, {13, right}, {17, below}, {7, above}});
}

struct DecisionCase {
    const char* name;
    std::array<int, 4> levels;  // slots 1..4
    Joins joins;
    int result;
    bool three;
    bool four;
};

// The example table of the merge rules (tapped cell 12), plus the cases around it.
const std::vector<DecisionCase> kDecisions{
    {"pair of A", {1, 1, 0, 0}, {true, true, false, false}, 2, false, false},
    {"three A", {1, 1, 1, 0}, {true, true, true, false}, 2, true, false},
    {"four A", {1, 1, 1, 1}, {true, true, true, true}, 3, false, true},
    {"four B", {2, 2, 2, 2}, {true, true, true, true}, 4, false, true},
    {"pairs A and B: the B pair", {1, 1, 2, 2}, {false, false, true, true}, 3, false, false},
    {"crossed pairs A and B", {1, 2, 1, 2}, {false, true, false, true}, 3, false, false},
    {"three A and a B", {1, 1, 1, 2}, {true, true, true, false}, 2, true, false},
    {"A, B, C", {1, 2, 3, 0}, {false, false, false, false}, 0, false, false},
    {"three of the fourth slot's level", {3, 2, 2, 2}, {false, true, true, true}, 3, true, false},
    {"pair across the column", {0, 0, 5, 5}, {false, false, true, true}, 6, false, false},
    {"pair of F", {6, 0, 6, 0}, {true, false, true, false}, 7, false, false},
    {"four G jump beyond the board", {7, 7, 7, 7}, {true, true, true, true}, 9, false, true},
    {"three G", {7, 0, 7, 7}, {true, false, true, true}, 8, true, false},
    {"single letter", {0, 4, 0, 0}, {false, false, false, false}, 0, false, false},
    {"nothing around", {0, 0, 0, 0}, {false, false, false, false}, 0, false, false},
};

TEST(DecideMerge, FollowsTheExampleTableAndItsEdges) {
    for (const DecisionCase& c : kDecisions) {
        const MergeDecision decision = board::decideMerge(c.levels);
        EXPECT_EQ(decision.joins, c.joins) << c.name;
        EXPECT_EQ(decision.result, c.result) << c.name;
        EXPECT_EQ(decision.three, c.three) << c.name;
        EXPECT_EQ(decision.four, c.four) << c.name;
        EXPECT_EQ(decision.merges(), c.result != 0) << c.name;
    }
}

TEST(NearestLettersBySlot, FindsTheExampleTableLettersInSlotOrder) {
    for (const DecisionCase& c : kDecisions) {
        const auto [left, right, below, above] = c.levels;
        const board::SlotLetters letters =
            board::nearestLettersBySlot(aroundCentre(left, right, below, above), 12);
        const std::array<int, 4> cells{11, 13, 17, 7};
        for (int slot = 0; slot < 4; ++slot) {
            const board::SlotLetter expected = c.levels[slot] == 0
                                                   ? board::SlotLetter{}
                                                   : board::SlotLetter{c.levels[slot], cells[slot]};
            EXPECT_EQ(letters[slot], expected) << c.name << ", slot " << slot + 1;
        }
        EXPECT_EQ(board::decideMerge(letters).joins, c.joins) << c.name;
    }
}

struct ScanCase {
    const char* name;
    Board board;
    int tapped;
    std::array<board::SlotLetter, 4> letters;
    int result;
};

TEST(NearestLettersBySlot, WalksOverEmptyCellsAndStopsAtTheFirstLetter) {
    const std::vector<ScanCase> cases{
        // Empty cells between the tapped cell and a letter do not matter.
        {"far letters in the row",
         boardWith({{10, 1}, {14, 1}}),
         12,
         {{{1, 10}, {1, 14}, {}, {}}},
         2},
        // A nearer letter blocks: B in 11 hides the A in 10.
        {"a nearer letter blocks",
         boardWith({{10, 1}, {11, 2}, {13, 1}}),
         12,
         {{{2, 11}, {1, 13}, {}, {}}},
         0},
        // Preview letters are 0 in the board array: they neither join nor block.
        {"preview cells are walked over",
         boardWith({{2, 3}, {22, 3}}),
         12,
         {{{}, {}, {3, 22}, {3, 2}}},
         4},
        // Corner cell 0: only slots 2 (right) and 3 (below) can hold letters.
        {"corner cell", boardWith({{4, 5}, {20, 5}}), 0, {{{}, {5, 4}, {5, 20}, {}}}, 6},
        // Corner cell 24 looks left and up only.
        {"far corner", boardWith({{20, 2}, {4, 2}, {23, 1}}), 24, {{{1, 23}, {}, {}, {2, 4}}}, 0},
        // Edge cell 2 (top row): three slots, all of them equal.
        {"edge cell with three slots",
         boardWith({{0, 4}, {4, 4}, {22, 4}}),
         2,
         {{{4, 0}, {4, 4}, {4, 22}, {}}},
         5},
        // Two pairs of different levels: only the higher pair moves.
        {"two pairs of different levels",
         boardWith({{10, 6}, {14, 6}, {2, 3}, {22, 3}}),
         12,
         {{{6, 10}, {6, 14}, {3, 22}, {3, 2}}},
         7},
        // Letters only along other rows and columns are not seen.
        {"diagonal letters",
         boardWith({{6, 1}, {8, 1}, {16, 1}, {18, 1}}),
         12,
         {{{}, {}, {}, {}}},
         0},
    };
    for (const ScanCase& c : cases) {
        const board::SlotLetters letters = board::nearestLettersBySlot(c.board, c.tapped);
        for (int slot = 0; slot < 4; ++slot) {
            EXPECT_EQ(letters[slot], c.letters[slot]) << c.name << ", slot " << slot + 1;
        }
        EXPECT_EQ(board::decideMerge(letters).result, c.result) << c.name;
    }
}

TEST(DecideMerge, TwoPairsJoinOnlyTheHigherOneWhicheverSlotsHoldIt) {
    const std::vector<std::pair<std::array<int, 4>, Joins>> cases{
        {{3, 5, 5, 3}, {false, true, true, false}},
        {{5, 3, 3, 5}, {true, false, false, true}},
        {{1, 7, 1, 7}, {false, true, false, true}},
    };
    for (const auto& [levels, joins] : cases) {
        const MergeDecision decision = board::decideMerge(levels);
        EXPECT_EQ(decision.joins, joins);
        EXPECT_EQ(decision.joinCount(), 2);
        EXPECT_FALSE(decision.three);
    }
}

}  // namespace
