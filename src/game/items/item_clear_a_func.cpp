#include "game/items/item_clear_a_func.h"

#include <functional>

#include "engine/core/element.h"
#include "engine/core/scene.h"
#include "engine/platform/device.h"
#include "engine/ui/graphics.h"
#include "game/CommonCode/tween.h"
#include "game/board/board_rules.h"
#include "game/board/game.h"
#include "game/board/grid.h"
#include "game/board/letter_images.h"
#include "game/items/item_clear_a.h"
#include "game/items/item_cooldown.h"
#include "game/items/item_swap.h"
#include "game/items/item_video.h"
#include "game/presentation/fly_holder.h"
#include "game/screens/audio_manager.h"

namespace {

constexpr int kLetterA = 1;

// A picked swap letter that a clear removes cannot fly any more: the pick is dropped, the swap
// item stays activated for a new pick.
void dropSwapPick(Game& game, Grid& cell) {
    if (game.selectNum != 1 || game.selectNum1Pos != cell.index()) return;
    engine::setShown(cell.back, false);
    game.selectNum = 0;
    game.selectNum1Value = 0;
}

// A first-service callback that runs `call` on the face's component only while it exists.
template <class Call>
std::function<void()> onFace(engine::Element& face, Call call) {
    return [ref = engine::ElementRef(face), call] {
        engine::Element* element = ref.get();
        if (!element) return;
        if (auto* func = element->getComponent<ItemClearAFunc>()) call(*func);
    };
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
    for (int cell = 0; cell < Game::kCells; ++cell) {
        if (game.gridAll[cell] == kLetterA) {
            clearLetterA(game, cell);
        } else {
            ++noA;
        }
    }
    if (noA > Game::kCells - 1) {
        // No "A" on the board: nothing is charged.
        noA = 0;
        refuse();
        return;
    }
    chargeUse(game);
    noA = 0;
}

void ItemClearAFunc::clearLetterA(Game& game, int cell) {
    Grid* grid = board::gridOf(game, cell);
    game.gridAll[cell] = 0;
    if (grid) grid->gridValue = 0;
    board::placeLetterImage(game, cell, 0);
    ++game.nullGrids;
    game.store(board::cellKey(cell), 0);
    if (!grid) return;
    dropSwapPick(game, *grid);
    const FlyHolder* holder = FlyHolder::_instance;
    if (holder && holder->flyAImage) {
        // A stray-A image still rising from an earlier clear goes now.
        scene().destroy(grid->flyA);
        engine::Element& cellElement = grid->element();
        engine::Element& strayA = scene().instantiate(holder->flyAImage, &cellElement);
        const engine::Vec3 at = cellElement.worldPosition();
        strayA.setWorldPosition({at.x, at.y, 1});
        grid->flyA = strayA;
    }
    game.haveFlyA = true;
}

// The item is spent: its cooldown starts at the new level, and the step resets the idle prompt.
void ItemClearAFunc::chargeUse(Game& game) {
    AudioManager::play(&AudioManager::clear);
    ItemClearA& controller = *ItemClearA::_instance;
    engine::setShown(controller.buttonDisabled, true);
    engine::setShown(controller.buttonUsable, false);
    controller.usableShowed = false;
    ++game.clearATimes;
    game.store("clearATimes", game.clearATimes);
    game.startTime = engine::epochSeconds(scene().device());
    game.store("startTime", game.startTime);
    game.clearATime = 0;
    game.clearAGoTime = 0;
    scene().destroy(game.click);
    game.isOverStep = true;
    game.reminded = false;
    game.mayMerge = false;
    game.stepTime = 0;
    game.isChecked = false;
    game.isLonelyAll = false;
    if (game.tipText) game.tipText->element().setActive(false);
    game.isNoMerge = false;
}

void ItemClearAFunc::playVideo(Game& game) {
    ItemClearA& controller = *ItemClearA::_instance;
    game.refreshDailyVideos();
    const items::VideoStart started =
        items::startItemVideo(controller.clearNow, game.iCAAdtimes,
                              onFace(element(), [](ItemClearAFunc& face) { face.OkFunc(); }),
                              onFace(element(), [](ItemClearAFunc& face) { face.SkipFunc(); }), [] {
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
    items::grantVideoUse(controller->buttonDisabled, controller->buttonUsable,
                         controller->iCACountdown, "iCACountdown", game->iCAAdtimes, "iCAAdtimes");
    items::storeCooldownOver(game->clearATimes, game->startTime, "startTime");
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

void ItemClearAFunc::refuse() {
    if (_tweenPos) _tweenPos->replay();
}
