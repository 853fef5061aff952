// The board's sizes and the values that stand for "nothing" on it, named once for the game,
// the scene and the app: 5 x 5 cells in cell-index order (row * 5 + column), letter levels
// 0 (empty) to 7 ("G"), and the 0.4 s flight of every letter image.
#pragma once

#include <array>

namespace board {

constexpr int kBoardSide = 5;
constexpr int kBoardCells = kBoardSide * kBoardSide;

// The board array: one letter level per cell, in cell-index order.
using Board = std::array<int, kBoardCells>;

// "No cell" in every field that holds a cell index (the merge record, a slot's nearest letter).
constexpr int kNoCell = 25;

// The idle value of the merge record's level fields (soNum1 ... soNum4, GridValue): a slot whose
// level field holds it does not join.
constexpr int kNoMergeLevel = 25;

// Letter levels: 0 empty, 1 "A" ... 7 "G"; a merge result above kMaxLevel is never placed and
// clears every "A" instead. Letter templates exist for levels 0 to kMaxLevel.
constexpr int kMaxLevel = 7;
constexpr int kLetterLevels = kMaxLevel + 1;
constexpr int kLetterA = 1;

// Every flight of letter images (a merge, a swap, a tutorial lesson's merge) lasts this long.
constexpr float kFlightSeconds = 0.4f;

}  // namespace board
