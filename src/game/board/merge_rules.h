// Merge rules as pure functions of the board array: which letters a tap on an empty cell pulls
// in, and what they make. Grid::Merge applies the decision to the scene; tests call it directly.
#pragma once

#include <array>

#include "game/board/board_constants.h"

namespace board {

// The four directions looked along from the tapped cell, in the order the merge record uses:
// slot 1 left, slot 2 right, slot 3 below (higher rows), slot 4 above (lower rows).
constexpr int kSlots = 4;

// The nearest letter met in one direction; level 0 and kNoCell when the walk meets none.
struct SlotLetter {
    int level = 0;
    int cell = kNoCell;
    friend bool operator==(const SlotLetter&, const SlotLetter&) = default;
};

using SlotLetters = std::array<SlotLetter, kSlots>;

// Walks from `cell` (row * 5 + column) in the four slot directions up to the board's edge and
// returns the first cell with a non-zero level in each. Empty cells, including those showing a
// faded preview letter (0 in the board array), are walked over.
SlotLetters nearestLettersBySlot(const Board& gridAll, int cell);

// What a tap makes of its four nearest letters.
struct MergeDecision {
    std::array<bool, kSlots> joins{};  // by slot index 0..3 (slot 1..4)
    int result = 0;                    // level of the merged letter; 0 = nothing joins
    bool three = false;                // three letters joined (is3 / Is3)
    bool four = false;                 // four letters joined (is4)

    bool merges() const { return result != 0; }
    int joinCount() const;
    friend bool operator==(const MergeDecision&, const MergeDecision&) = default;
};

// Four equal letters make level + 2; else three equal letters make level + 1; else the pair of
// equal letters makes level + 1, the higher pair when there are two. Level 0 means no letter
// in that slot and never joins.
MergeDecision decideMerge(const std::array<int, kSlots>& levels);
MergeDecision decideMerge(const SlotLetters& letters);

}  // namespace board
