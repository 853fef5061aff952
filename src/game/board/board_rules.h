// Board questions as pure functions of the board array (25 levels in cell-index order, 0 empty):
// which empty cell allows a merge, whether two empty cells touch, and the two spawning draws.
// The four nearest letters of a cell come from merge_rules.h (nearestLettersBySlot), which
// the merge itself uses, so that every question walks the board the same way.
#pragma once

#include "game/board/board_constants.h"
#include "game/board/stored_keys.h"

namespace board {

// The stored key of a cell's level: its index in decimal ("0" ... "24").
using stored_keys::cellKey;

// An empty cell is mergeable when two of its four nearest letters (any of the six pairs) have
// the same non-zero level. A cell that holds a letter is never mergeable.
bool isMergeable(const Board& board, int cell);

// The first empty mergeable cell in cell-index order, or kBoardCells when there is none.
int anyMergeableCell(const Board& board);

// Whether some empty cell has an empty neighbour, looked for cell by cell from 0 to 24 and, per
// cell, left, right, above, below (the order in which the idle prompt asks).
bool hasTouchingEmptyCells(const Board& board);

// The level of a new letter from a uniform draw r in 0..99: "A" (1) for 0..75, "B" (2) for
// 76..95, "C" (3) for 96..99.
int drawLevel(int r);

// The spawn band for `nullGrids` empty cells: 3 from `threeNumRange` up, else 2 from
// `twoNumRange` up, else 1. Bands 2 and 3 deal two letters, band 1 one.
int spawnBand(int nullGrids, int threeNumRange, int twoNumRange);

// Whether a band deals a second letter.
constexpr bool dealsTwo(int band) {
    return band >= 2;
}

}  // namespace board
