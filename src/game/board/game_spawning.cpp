// Letter spawning: the first deal of a new game, the preview letters of the next step, and
// turning preview letters into real letters when that step comes.
#include "engine/core/random.h"
#include "game/board/board_rules.h"
#include "game/board/game.h"
#include "game/board/grid.h"
#include "game/board/letter_images.h"
#include "game/board/stored_keys.h"

namespace {

// A new letter's level: "A" 76 %, "B" 20 %, "C" 4 %.
int drawNewLevel(engine::Random& random) {
    return board::drawLevel(random.range(0, 100));
}

// An ordinal among the `empty` empty cells; 0 when there are none.
int drawOrdinal(engine::Random& random, int empty) {
    return random.range(0, empty);
}

// The first ordinal always; in bands 2 and 3 the second, drawn once more when it equals the
// first (that result stands even if equal again). In band 1 `second` keeps its old value.
void drawOrdinals(engine::Random& random, int empty, int band, int& first, int& second) {
    first = drawOrdinal(random, empty);
    if (!board::dealsTwo(band)) return;
    second = drawOrdinal(random, empty);
    if (second == first) second = drawOrdinal(random, empty);
}

}  // namespace

void Game::NumRandom() {
    engine::Random& random = scene().random();
    Num1 = drawNewLevel(random);
    Num2 = drawNewLevel(random);
    const int band = board::spawnBand(nullGrids, threeNumRange, twoNumRange);
    drawOrdinals(random, nullGrids, band, NumPosition1, NumPosition2);
}

void Game::FillIn() {
    const int band = board::spawnBand(nullGrids, threeNumRange, twoNumRange);
    auto putRealLetter = [this](int cell, int level) {
        board::placeLetterImage(*this, cell, level);
        --nullGrids;
        gridAll[cell] = level;
        if (Grid* cellGrid = board::gridOf(*this, cell)) cellGrid->gridValue = level;
        store(board::cellKey(cell), level);
    };
    int ordinal = 0;
    for (int cell = 0; cell < board::kBoardCells; ++cell) {
        if (gridAll[cell] != 0) continue;
        if (ordinal == NumPosition1) {
            putRealLetter(cell, Num1);
        } else if (board::dealsTwo(band) && ordinal == NumPosition2) {
            putRealLetter(cell, Num2);
        }
        ++ordinal;
    }
}

void Game::WillNumRandom() {
    engine::Random& random = scene().random();
    NumNext1 = drawNewLevel(random);
    NumNext2 = drawNewLevel(random);
    // Both are stored in every band, also when only one preview letter will be shown.
    store(stored_keys::kNumNext1, NumNext1);
    store(stored_keys::kNumNext2, NumNext2);
    const int band = board::spawnBand(nullGrids, threeNumRange, twoNumRange);
    drawOrdinals(random, nullGrids, band, willNumPosition1, willNumPosition2);
}

void Game::WillFillIn() {
    const int band = board::spawnBand(nullGrids, threeNumRange, twoNumRange);
    bool secondShown = false;
    int ordinal = 0;
    for (int cell = 0; cell < board::kBoardCells; ++cell) {
        if (gridAll[cell] != 0) continue;
        if (ordinal == willNumPosition1) {
            board::showPreview(*this, cell, NumNext1);
            store(stored_keys::kWillLoadPosition1, cell);
            if (!board::dealsTwo(band)) {
                store(stored_keys::kWillLoadPosition2, stored_keys::kNoPreviewCell);
            }
        } else if (board::dealsTwo(band) && ordinal == willNumPosition2) {
            board::showPreview(*this, cell, NumNext2);
            store(stored_keys::kWillLoadPosition2, cell);
            secondShown = true;
        }
        ++ordinal;
    }
    // The two ordinals coincided: there is no second preview letter.
    if (board::dealsTwo(band) && !secondShown) {
        store(stored_keys::kWillLoadPosition2, stored_keys::kNoPreviewCell);
    }
    willCount = band;
    store(stored_keys::kWillCount, willCount);
}

void Game::NowFillIn() {
    for (int cell = 0; cell < board::kBoardCells; ++cell) {
        if (gridAll[cell] != 0) continue;
        Grid* cellGrid = board::gridOf(*this, cell);
        if (!cellGrid) continue;
        const int level = board::shownLevel(*cellGrid);
        if (level == 0) continue;
        // A preview letter: the same image becomes the real letter.
        gridAll[cell] = level;
        cellGrid->gridValue = level;
        board::setLetterAlpha(*cellGrid->numImage, board::kRealAlpha);
        store(board::cellKey(cell), level);
        --nullGrids;
    }
}

void Game::Next() {
    NowFillIn();
    WillNumRandom();
    WillFillIn();
}
