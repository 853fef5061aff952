#include "game/board/grid.h"

#include "game/board/game.h"

// The board controller starts first (execution order), so gridAll holds the loaded board.
void Grid::start() {
    const int cell = index();
    if (Game::_instance && cell >= 0 && cell < board::kBoardCells) {
        gridValue = Game::_instance->gridAll[cell];
    }
}
