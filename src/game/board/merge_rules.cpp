/*
 * Finds the nearest letter on each side of a cell, then picks the largest group of equal levels
 * among those four. Both steps share one slot order, so joins[i] speaks of letters[i] and the cell
 * to pull in can be read from there. Nothing is kept between calls.
 */
#include "game/board/merge_rules.h"

namespace board {
namespace {

// Row and column steps of slots 1 to 4: left, right, below, above.
constexpr std::array<int, kSlots> kRowStep{0, 0, 1, -1};
// Read together with kRowStep by index. Each pair has one non-zero step, which is what carries
// walk to the edge; with two zeros it would never leave an empty cell.
constexpr std::array<int, kSlots> kColumnStep{-1, 1, 0, 0};

// Starts one step away, so the tapped cell itself is not looked at. From cell 12 (row 2, column
// 2), index 2 visits 17, then 22.
SlotLetter walk(const Board& gridAll, int row, int column, int slot) {
    for (int r = row + kRowStep[slot], c = column + kColumnStep[slot];
         r >= 0 && r < kBoardSide && c >= 0 && c < kBoardSide;
         r += kRowStep[slot], c += kColumnStep[slot]) {
        const int cell = r * kBoardSide + c;
        if (gridAll[cell] != 0) return {gridAll[cell], cell};
    }
    return {};
}

// The slots whose level is `level`.
std::array<bool, kSlots> slotsOfLevel(const std::array<int, kSlots>& levels, int level) {
    std::array<bool, kSlots> mask{};
    for (int slot = 0; slot < kSlots; ++slot)
        mask[slot] = levels[slot] == level;
    return mask;
}

int countOf(const std::array<int, kSlots>& levels, int level) {
    int count = 0;
    for (int value : levels)
        count += value == level ? 1 : 0;
    return count;
}

}  // namespace

SlotLetters nearestLettersBySlot(const Board& gridAll, int cell) {
    SlotLetters letters{};
    if (cell < 0 || cell >= kBoardCells) return letters;
    for (int slot = 0; slot < kSlots; ++slot) {
        letters[slot] = walk(gridAll, cell / kBoardSide, cell % kBoardSide, slot);
    }
    return letters;
}

int MergeDecision::joinCount() const {
    int count = 0;
    for (bool join : joins)
        count += join ? 1 : 0;
    return count;
}

MergeDecision decideMerge(const std::array<int, kSlots>& levels) {
    MergeDecision decision;
    // Four of a kind: every slot has the same letter.
    if (levels[0] != 0 && countOf(levels, levels[0]) == kSlots) {
        decision.joins = {true, true, true, true};
        decision.result = levels[0] + 2;
        decision.four = true;
        return decision;
    }
    // Three of a kind (at most one triple fits in four slots).
    for (int slot = 0; slot < kSlots; ++slot) {
        const int level = levels[slot];
        // {2, 0, 2, 2} joins indices 0, 2 and 3 and makes 3.
        if (level != 0 && countOf(levels, level) == 3) {
            decision.joins = slotsOfLevel(levels, level);
            decision.result = level + 1;
            decision.three = true;
            return decision;
        }
    }
    // A pair; with two pairs the higher one joins.
    int pairLevel = 0;
    for (int level : levels) {
        // {1, 3, 3, 1} first sets pairLevel to 1, then to 3, so indices 1 and 2 join and make 4.
        if (level != 0 && level > pairLevel && countOf(levels, level) == 2) pairLevel = level;
    }
    if (pairLevel != 0) {
        decision.joins = slotsOfLevel(levels, pairLevel);
        decision.result = pairLevel + 1;
    }
    // With no equal letters, as in {1, 2, 0, 0}, the result is still 0 and merges() is false.
    return decision;
}

MergeDecision decideMerge(const SlotLetters& letters) {
    return decideMerge(std::array<int, kSlots>{letters[0].level, letters[1].level, letters[2].level,
                                               letters[3].level});
}

}  // namespace board
