/*
 * Answers questions about a board passed in, keeping no state and changing nothing. The two board
 * scans run in cell-index order and stop at the first match, which makes anyMergeableCell return
 * the lowest such cell.
 */
#include "game/board/board_rules.h"

#include "game/board/merge_rules.h"

namespace board {
namespace {

bool isEmpty(const Board& board, int row, int column) {
    return board[row * kBoardSide + column] == 0;
}

bool hasEmptyNeighbour(const Board& board, int cell) {
    const int row = cell / kBoardSide;
    const int column = cell % kBoardSide;
    // The column checks stop the flat index from wrapping: cell 5 would otherwise take cell 4, the
    // end of the row above, as its left neighbour.
    if (column > 0 && isEmpty(board, row, column - 1)) return true;
    if (column < kBoardSide - 1 && isEmpty(board, row, column + 1)) return true;
    if (row > 0 && isEmpty(board, row - 1, column)) return true;
    return row < kBoardSide - 1 && isEmpty(board, row + 1, column);
}

}  // namespace

bool isMergeable(const Board& board, int cell) {
    if (cell < 0 || cell >= kBoardCells || board[cell] != 0) return false;
    const SlotLetters letters = nearestLettersBySlot(board, cell);
    for (int a = 0; a < kSlots; ++a) {
        for (int b = a + 1; b < kSlots; ++b) {
            // Two slots at level 0 are equal too, but must not count as a pair.
            if (letters[a].level != 0 && letters[a].level == letters[b].level) return true;
        }
    }
    return false;
}

int anyMergeableCell(const Board& board) {
    for (int cell = 0; cell < kBoardCells; ++cell) {
        if (isMergeable(board, cell)) return cell;
    }
    return kBoardCells;
}

bool hasTouchingEmptyCells(const Board& board) {
    for (int cell = 0; cell < kBoardCells; ++cell) {
        if (board[cell] == 0 && hasEmptyNeighbour(board, cell)) return true;
    }
    return false;
}

int drawLevel(int r) {
    if (r <= 75) return 1;
    if (r <= 95) return 2;
    return 3;
}

int spawnBand(int nullGrids, int threeNumRange, int twoNumRange) {
    // The higher band is tested first: with ranges 10 and 5, 12 empty cells give 3, and 7 give 2.
    if (nullGrids >= threeNumRange) return 3;
    if (nullGrids >= twoNumRange) return 2;
    return 1;
}

}  // namespace board
