#include "game/items/item_swap_func.h"

#include "engine/core/element.h"
#include "engine/core/scene.h"
#include "game/CommonCode/tween.h"
#include "game/board/game.h"
#include "game/board/grid.h"
#include "game/board/letter_images.h"
#include "game/items/item_clear_a.h"
#include "game/items/item_swap.h"
#include "game/items/item_video.h"
#include "game/screens/audio_manager.h"

namespace {}  // namespace

namespace items {

const char* swapInstruction(int lan) {
    switch (lan) {
        case 1:
            return "点选1个字母，再点任意1个位置，就能把它移过去。\n若新位置已有字母，就会交换位置"
                   "。";
        case 2:
            return "點選1個字母，再點任意1個位置，就能把它移過去。\n若新位置已有字母，就會交換位置"
                   "。";
        case 3:
            return "1文字を選択し、任意の位置をクリックして、そこに移動します。\n"
                   "目標位置の文字があるならば、彼らは交換位置になります。";
        default:
            return "Choose 1 letters, and then click any 1 grid, it will move there. \n If the "
                   "target grid has letters, they will switch seats.";
    }
}

bool cancelSwapItem(Game& game) {
    if (game.moveInFlight()) return false;
    AudioManager::play(&AudioManager::cancle);
    game.swapIsActivation = false;
    if (ItemSwap* controller = ItemSwap::_instance) {
        // ActivationBack stays set: the appear animation and the offer wait for a real swap.
        engine::setShown(controller->buttonActivation, false);
        engine::setShown(controller->buttonDisabled, false);
        engine::setShown(controller->buttonUsable, true);
    }
    if (game.selectNum == 1) {
        if (Grid* picked = board::gridOf(game, game.selectNum1Pos))
            engine::setShown(picked->back, false);
        game.selectNum = 0;
    }
    game.hideTip();
    return true;
}

}  // namespace items

void ItemSwapFunc::onclicked() {
    Game* game = Game::_instance;
    if (!game || !ItemSwap::_instance) return;
    if (usableType == 1) {
        activate(*game);
    } else if (usableType == 2) {
        if (!items::cancelSwapItem(*game)) refuse();
    } else {
        playVideo(*game);
    }
}

// Nothing is charged here: the level rises and the cooldown starts when the swap lands.
void ItemSwapFunc::activate(Game& game) {
    if (game.moveInFlight()) {
        refuse();
        return;
    }
    AudioManager::play(&AudioManager::swap);
    game.swapIsActivation = true;
    ItemSwap& controller = *ItemSwap::_instance;
    engine::setShown(controller.buttonActivation, true);
    engine::setShown(controller.buttonDisabled, false);
    engine::setShown(controller.buttonUsable, false);
    controller.usableShowed = false;
    controller.ActivationBack = true;
    game.showTip(items::swapInstruction(game.lan));
}

void ItemSwapFunc::playVideo(Game& game) {
    const items::VideoStart started =
        items::startFaceVideo(*this, game, ItemSwap::_instance->swapNow, game.swapAdtimes, [] {
            // This video is the one the second service's reward belongs to.
            ItemSwap::_instance->isSwap = true;
            if (ItemClearA::_instance) ItemClearA::_instance->isClearA = false;
        });
    if (started == items::VideoStart::Refused) refuse();
}

void ItemSwapFunc::OkFunc() {
    Game* game = Game::_instance;
    ItemSwap* controller = ItemSwap::_instance;
    if (!game || !controller) return;
    items::grantSwapVideo(*game, *controller);
}

void ItemSwapFunc::SkipFunc() {
    engine::setShown(adError, true);
}

// The usable face pops in once each time the item becomes usable after a completed swap.
void ItemSwapFunc::update() {
    ItemSwap* controller = ItemSwap::_instance;
    if (usableType != 1 || !controller || !engine::isShown(me) || controller->usableShowed ||
        controller->ActivationBack) {
        return;
    }
    controller->usableShowed = true;
    if (_tweenScale) _tweenScale->replay();
}

void ItemSwapFunc::refuse() {
    if (_tweenPos) _tweenPos->replay();
}
