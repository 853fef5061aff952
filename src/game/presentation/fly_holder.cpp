#include "game/presentation/fly_holder.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/core/saturating.h"
#include "engine/motion/motion_service.h"
#include "engine/platform/device.h"
#include "engine/ui/graphics.h"
#include "game/CommonCode/tween.h"
#include "game/board/board_rules.h"
#include "game/board/game.h"
#include "game/board/grid.h"
#include "game/board/letter_images.h"
#include "game/board/stored_clock.h"
#include "game/board/stored_keys.h"
#include "game/items/item_swap.h"
#include "game/items/item_video.h"
#include "game/presentation/add_score.h"
#include "game/screens/audio_manager.h"

FlyHolder* FlyHolder::_instance = nullptr;

namespace {

// A result of exactly this level scores by the number of letters; anything above scores
// the most.
constexpr int kClearLevel = board::kMaxLevel + 1;

// Points for a result at most level 7 (clears the flag it used).
int boardResultPoints(Game& game, int level) {
    if (game.is3) {
        game.is3 = false;
        return 200 * (level - 1);
    }
    if (game.is4) {
        game.is4 = false;
        return 400 * (level - 1);
    }
    return 100 * (level - 1);
}

// Points for a result of level 8 or more; only level 8 reads (and clears) the flags.
int clearResultPoints(Game& game, int level) {
    if (level > kClearLevel) return 40000;
    if (game.is3) {
        game.is3 = false;
        return 20000;
    }
    if (game.is4) {
        game.is4 = false;
        return 40000;
    }
    return 10000;
}

}  // namespace

engine::Element* FlyHolder::slotHolder(int slot) const {
    switch (slot) {
        case 1:
            return image1;
        case 2:
            return image2;
        case 3:
            return image3;
        case 4:
            return image4;
        default:
            return nullptr;
    }
}

// The singleton is also set at set-up, so that taps and the board controller find it whatever
// the start order.
void FlyHolder::awake() {
    _instance = this;
}

void FlyHolder::start() {
    _instance = this;
    tempTime = time;
}

void FlyHolder::onDestroy() {
    if (_instance == this) _instance = nullptr;
}

void FlyHolder::update() {
    Game* game = Game::_instance;
    if (!game) return;
    swapStep(*game);
    mergeStep(*game);
}

float FlyHolder::secondsUntilChange() const {
    return isMerge || swapIsMove ? 0 : kNoChange;
}

void FlyHolder::swapStep(Game& game) {
    if (!swapIsMove) return;
    tempTime -= scene().clock().deltaTime();
    if (tempTime <= 0) completeSwap(game);
}

void FlyHolder::mergeStep(Game& game) {
    if (!isMerge) return;
    tempTime -= scene().clock().deltaTime();
    // The tap lock stays up in every frame of the flight.
    if (!game.dontClick) game.dontClick = true;
    if (tempTime <= 0) completeMerge(game);
}

void FlyHolder::completeSwap(Game& game) {
    swapIsMove = false;
    tempTime = time;
    const int first = game.selectNum1Pos;
    const int second = game.selectNum2Pos;
    Grid* firstGrid = board::gridOf(game, first);
    Grid* secondGrid = board::gridOf(game, second);
    if (firstGrid) engine::setShown(firstGrid->back, false);
    if (secondGrid) engine::setShown(secondGrid->back, false);
    // Both flying images go first, then each cell gets the other's letter.
    if (firstGrid) board::letGoOfImage(game, *firstGrid);
    if (secondGrid) board::letGoOfImage(game, *secondGrid);
    board::placeLetterImage(game, first, game.selectNum2Value);
    board::placeLetterImage(game, second, game.selectNum1Value);
    if (firstGrid) board::writeCellLevel(game, first, game.selectNum2Value);
    if (secondGrid) board::writeCellLevel(game, second, game.selectNum1Value);
    // Neither cell shows a preview letter now: the moved letter covers one shown in its new
    // cell for good, so no stored preview may point at either cell (it would come back at the
    // next start once the letter left again).
    if (firstGrid) game.coverPreviewAt(first);
    if (secondGrid) game.coverPreviewAt(second);

    game.selectNum1Value = 0;
    game.selectNum2Value = 0;
    game.selectNum1Pos = 0;
    game.selectNum2Pos = 0;
    game.selectNum = std::max(0, game.selectNum - 1);
    game.swapTimes = engine::saturatingAdd(game.swapTimes, 1);
    game.store(stored_keys::kSwapTimes, game.swapTimes);

    // The swap item is spent: its cooldown starts now.
    if (ItemSwap* swap = ItemSwap::_instance) {
        engine::setShown(swap->buttonActivation, false);
        engine::setShown(swap->buttonDisabled, true);
        engine::setShown(swap->buttonUsable, false);
        swap->usableShowed = false;
    }
    game.swapStartTime = board::storedNow(scene().device());
    game.store(stored_keys::kSwapStartTime, game.swapStartTime);
    game.swapTime = 0;
    game.swapGoTime = 0;
    if (ItemSwap* swap = ItemSwap::_instance) swap->cooldownStarted();
    game.restartIdlePrompt();
    if (ItemSwap* swap = ItemSwap::_instance) swap->ActivationBack = false;
}

void FlyHolder::completeMerge(Game& game) {
    isMerge = false;
    emptySourceCells(game);
    scoreResult(game);
    showPopup(game);
    if (game.mergePosition >= 0 && game.mergePosition < board::kBoardCells) {
        game.gridAll[game.mergePosition] = game.GridValue;
        game.store(board::cellKey(game.mergePosition), game.GridValue);
    }
    game.GridValue = board::kNoMergeLevel;
    game.mergePosition = board::kNoCell;
    writeScores(game);
    game.haveMerge = false;
    tempTime = time;
    game.isOverStep = true;
    game.stepTime = 0;
    game.NowFillIn();
    game.WillNumRandom();
    game.WillFillIn();
    game.isChecked = false;
    game.isLonelyAll = false;
    game.isNoMerge = false;
    items::countStepForVideoOffers(game);
}

// The letters that flew land: their cells show the empty-cell image and, stored together with
// the result in this frame, read 0 (the board array has read 0 since the tap).
void FlyHolder::emptySourceCells(Game& game) {
    const auto slots = game.mergeSlots();
    for (const Game::MergeSlot& slot : slots) {
        if (*slot.cell >= 0 && *slot.cell < board::kBoardCells) {
            board::placeLetterImage(game, *slot.cell, 0);
            game.store(board::cellKey(*slot.cell), 0);
        }
        *slot.cell = board::kNoCell;
    }
    for (const Game::MergeSlot& slot : slots)
        *slot.level = board::kNoMergeLevel;
}

void FlyHolder::scoreResult(Game& game) {
    const int level = game.GridValue;
    if (level <= board::kMaxLevel) {
        if (engine::Element* image = board::placeLetterImage(game, game.mergePosition, level)) {
            const auto* num = image->getComponent<ImageNum>();
            if (num && num->_tweenScale) num->_tweenScale->replay();
        }
        --game.nullGrids;
        const int points = boardResultPoints(game, level);
        // Held at the top: a score near the limit never wraps to a negative one.
        game.score = engine::saturatingAdd(game.score, points);
        game.addScore = points;
        return;
    }
    const int points = clearResultPoints(game, level);
    game.score = engine::saturatingAdd(game.score, points);
    game.addScore = points;
    clearEveryA(game);
}

// A result beyond "G" is not placed: the tapped cell stays empty and every "A" on the board
// leaves, each with a rising stray-A image. Faded preview letters are not on the board and stay.
void FlyHolder::clearEveryA(Game& game) {
    if (Grid* tapped = board::gridOf(game, game.mergePosition)) tapped->gridValue = 0;
    board::placeLetterImage(game, game.mergePosition, 0);
    game.GridValue = 0;
    AudioManager::play(&AudioManager::clear);
    for (int cell = 0; cell < board::kBoardCells; ++cell) {
        if (game.gridAll[cell] != board::kLetterA) continue;
        board::emptyCell(game, cell);
        if (Grid* grid = board::gridOf(game, cell)) leaveStrayA(*grid);
    }
    game.haveFlyA = true;
}

void FlyHolder::leaveStrayA(Grid& cell) {
    if (!flyAImage) return;
    // A stray-A image still rising from an earlier clear would lose its owner: it goes now.
    scene().destroy(cell.flyA);
    engine::Element& image = scene().instantiate(flyAImage, &cell.element());
    cell.flyA = image;
    image.setWorldPosition(board::atDepthOne(cell.element()));
}

void FlyHolder::showPopup(Game& game) {
    letGoOfPopup(game);
    game.AddSco.reset();
    if (!game.AddScor) return;
    engine::Element* parent = game.flyScore ? &game.flyScore->element() : nullptr;
    engine::Element& popup = newPopup(game, parent);
    game.AddSco = popup;
    if (Grid* tapped = board::gridOf(game, game.mergePosition)) {
        popup.setWorldPosition(board::atDepthOne(tapped->element()));
    }
}

void FlyHolder::writeScores(Game& game) {
    game.store(stored_keys::kScore, game.score);
    if (game.Score) game.Score->setText(std::to_string(game.score));
    if (game.score > game.bestScore) {
        game.bestScore = game.score;
        if (game.BestScore) game.BestScore->setText(std::to_string(game.bestScore));
        game.store(stored_keys::kBestScore, game.bestScore);
    }
}

void FlyImageA::start() {
    engine::MoveOptions rise;
    rise.y = 2000;
    rise.time = 1;
    scene().motion().moveTo(element(), rise);
}

void FlyImageA::update() {
    time += scene().clock().deltaTime();
    if (time < 1) element().localScale = {1 - time, 1, 1};
}
