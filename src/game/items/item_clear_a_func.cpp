#include "game/items/item_clear_a_func.h"

#include "engine/core/element.h"
#include "engine/core/saturating.h"
#include "engine/core/scene.h"
#include "engine/platform/device.h"
#include "game/CommonCode/tween.h"
#include "game/board/game.h"
#include "game/board/grid.h"
#include "game/board/letter_images.h"
#include "game/board/stored_clock.h"
#include "game/board/stored_keys.h"
#include "game/items/item_clear_a.h"
#include "game/items/item_swap.h"
#include "game/items/item_video.h"
#include "game/presentation/fly_holder.h"
#include "game/screens/audio_manager.h"

namespace {

// A picked swap letter that a clear removes cannot fly any more: the pick is dropped, the swap
// item stays activated for a new pick.
void dropSwapPick(Game& game, Grid& cell) {
    if (game.selectNum != 1 || game.selectNum1Pos != cell.index()) return;
    engine::setShown(cell.back, false);
    game.selectNum = 0;
    game.selectNum1Value = 0;
}

}  // namespace

void ItemClearAFunc::onclicked() {
    Game* game = Game::_instance;
    if (!game || !ItemClearA::_instance) return;
    if (usableType == 1) {
        useItem(*game);
    } else {
        playVideo(*game);
    }
}

void ItemClearAFunc::useItem(Game& game) {
    // The board is not settled while a move flies: the clear waits for the landing.
    if (game.moveInFlight()) {
        refuse();
        return;
    }
    AudioManager::play(&AudioManager::button);
    for (int cell = 0; cell < board::kBoardCells; ++cell) {
        if (game.gridAll[cell] == board::kLetterA) {
            clearLetterA(game, cell);
        } else {
            ++noA;
        }
    }
    if (noA > board::kBoardCells - 1) {
        // No "A" on the board: nothing is charged.
        noA = 0;
        refuse();
        return;
    }
    chargeUse(game);
    noA = 0;
}

void ItemClearAFunc::clearLetterA(Game& game, int cell) {
    board::emptyCell(game, cell);
    Grid* grid = board::gridOf(game, cell);
    if (!grid) return;
    dropSwapPick(game, *grid);
    if (FlyHolder* holder = FlyHolder::_instance) holder->leaveStrayA(*grid);
    game.haveFlyA = true;
}

// The item is spent: its cooldown starts at the new level, and the step resets the idle prompt.
void ItemClearAFunc::chargeUse(Game& game) {
    AudioManager::play(&AudioManager::clear);
    ItemClearA& controller = *ItemClearA::_instance;
    engine::setShown(controller.buttonDisabled, true);
    engine::setShown(controller.buttonUsable, false);
    controller.usableShowed = false;
    game.clearATimes = engine::saturatingAdd(game.clearATimes, 1);
    game.store(stored_keys::kClearATimes, game.clearATimes);
    game.startTime = board::storedNow(scene().device());
    game.store(stored_keys::kStartTime, game.startTime);
    game.clearATime = 0;
    game.clearAGoTime = 0;
    controller.cooldownStarted();
    game.restartIdlePrompt();
}

void ItemClearAFunc::playVideo(Game& game) {
    const items::VideoStart started =
        items::startFaceVideo(*this, game, ItemClearA::_instance->clearNow, game.iCAAdtimes, [] {
            // This video is the one the second service's reward belongs to.
            ItemClearA::_instance->isClearA = true;
            if (ItemSwap::_instance) ItemSwap::_instance->isSwap = false;
        });
    if (started == items::VideoStart::Refused) refuse();
}

void ItemClearAFunc::OkFunc() {
    Game* game = Game::_instance;
    ItemClearA* controller = ItemClearA::_instance;
    if (!game || !controller) return;
    items::grantClearAVideo(*game, *controller);
}

void ItemClearAFunc::SkipFunc() {
    engine::setShown(adError, true);
}

// The usable face pops in once each time the item becomes usable again.
void ItemClearAFunc::update() {
    ItemClearA* controller = ItemClearA::_instance;
    if (usableType != 1 || !controller || !engine::isShown(me) || controller->usableShowed) return;
    controller->usableShowed = true;
    if (_tweenScale) _tweenScale->replay();
}

float ItemClearAFunc::secondsUntilChange() const {
    const ItemClearA* controller = ItemClearA::_instance;
    const bool due =
        usableType == 1 && controller && engine::isShown(me) && !controller->usableShowed;
    return due ? 0 : kNoChange;
}

void ItemClearAFunc::refuse() {
    if (_tweenPos) _tweenPos->replay();
}
