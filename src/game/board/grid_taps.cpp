// Taps on a board cell: outside swap mode an empty cell starts a merge and an occupied one is
// refused with a sound; in swap mode the first tap picks a letter and the second any other cell,
// and both letter images fly to each other's cells. Every tap first refreshes the two flags
// that let the item buttons offer a rewarded video.
#include "engine/motion/motion_service.h"
#include "game/board/game.h"
#include "game/board/grid.h"
#include "game/board/letter_images.h"
#include "game/items/item_clear_a.h"
#include "game/items/item_cooldown.h"
#include "game/items/item_swap.h"
#include "game/presentation/fly_holder.h"
#include "game/screens/audio_manager.h"

namespace {

bool isLevel(int level) {
    return level >= 0 && level <= board::kMaxLevel;
}

void refreshVideoOffers(Game& game) {
    const bool videoReady = items::videoAvailable();
    if (videoReady && !game.iCAAdsIsOK && ItemClearA::_instance &&
        ItemClearA::_instance->iCACountdown == 0) {
        game.iCAAdsIsOK = true;
    }
    if (videoReady && !game.swapAdsIsOK && ItemSwap::_instance &&
        ItemSwap::_instance->swapCountdown == 0) {
        game.swapAdsIsOK = true;
    }
}

// A new image of `level` as the cell's letter image, flying under `holder`, starting at the
// cell.
engine::Element& makeFlyingImage(Game& game, Grid& cell, int level, engine::Element* holder) {
    engine::Element& image = cell.scene().instantiate(game.numImage[level], holder);
    cell.numImage = image;
    image.setWorldPosition(board::atDepthOne(cell.element()));
    return image;
}

// Empty cells and preview letters cannot be picked first.
void pickFirstLetter(Grid& cell, Game& game) {
    if (cell.gridValue == 0) return;
    game.selectNum = 1;
    game.selectNum1Pos = cell.index();
    game.selectNum1Value = cell.gridValue;
    engine::setShown(cell.back, true);
    AudioManager::play(&AudioManager::select);
}

// A second tap on the picked letter puts the swap item back to usable.
void cancelPick(Grid& cell, Game& game) {
    engine::setShown(cell.back, false);
    game.selectNum1Value = 0;
    game.selectNum = 0;
    game.swapIsActivation = false;
    if (ItemSwap* swap = ItemSwap::_instance) {
        engine::setShown(swap->buttonActivation, false);
        engine::setShown(swap->buttonDisabled, false);
        engine::setShown(swap->buttonUsable, true);
        swap->usableShowed = false;
    }
    AudioManager::play(&AudioManager::cancle);
    game.hideTip();
}

// Any other cell takes the picked letter; its own letter (or its empty-cell image) flies back.
// The board is written when the flight lands.
void pickTarget(Grid& cell, Game& game) {
    FlyHolder* holder = FlyHolder::_instance;
    Grid* first = board::gridOf(game, game.selectNum1Pos);
    const int firstLevel = game.selectNum1Value;
    if (!holder || !first || !isLevel(firstLevel) || !isLevel(cell.gridValue)) return;
    AudioManager::play(&AudioManager::select);
    game.swapIsActivation = false;
    game.selectNum2Pos = cell.index();
    game.selectNum2Value = cell.gridValue;
    engine::setShown(cell.back, true);
    engine::Scene& scene = cell.scene();
    scene.destroy(first->numImage);
    scene.destroy(cell.numImage);
    engine::Element& firstImage = makeFlyingImage(game, *first, firstLevel, holder->image1);
    engine::Element& secondImage = makeFlyingImage(game, cell, cell.gridValue, holder->image2);
    holder->swapIsMove = true;
    AudioManager::play(&AudioManager::move);
    scene.motion().moveTo(firstImage, board::atDepthOne(cell.element()), board::kFlightSeconds);
    scene.motion().moveTo(secondImage, board::atDepthOne(first->element()), board::kFlightSeconds);
}

}  // namespace

void Grid::onclicked() {
    Game* game = Game::_instance;
    if (!game) return;
    refreshVideoOffers(*game);
    if (!game->swapIsActivation) {
        // While a move is in flight the board is not settled: nothing new may start.
        if (game->dontClick || game->moveInFlight()) return;
        if (gridValue != 0) {
            AudioManager::play(&AudioManager::noMerge);
            return;
        }
        Merge();
        return;
    }
    if (game->moveInFlight()) return;
    if (game->selectNum == 0) {
        pickFirstLetter(*this, *game);
    } else if (game->selectNum == 1 && game->selectNum1Pos == index()) {
        cancelPick(*this, *game);
    } else if (game->selectNum == 1) {
        pickTarget(*this, *game);
    }
}
