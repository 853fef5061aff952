/*
 * Handles taps on the swap item's faces, chosen by usableType: 1 activates the swap, 2 cancels it,
 * and other values try to play a video. Activating and cancelling switch the faces on the shared
 * ItemSwap controller and the activation flag on Game, and both are refused while a move is in
 * flight. The usable face's pop-in hangs on two controller flags: activate clears usableShowed and
 * sets ActivationBack, and update replays the scale tween only once both are false.
 */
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
#include "game/texts/text_table.h"

namespace items {

std::string_view swapInstruction(int lan) {
    return texts::text(texts::TextId::SwapInstruction, lan);
}

bool cancelSwapItem(Game& game) {
    // Tested before anything changes, so a false result leaves the game as it was and onclicked
    // can answer with the refusal.
    if (game.moveInFlight()) return false;
    AudioManager::play(&AudioManager::cancle);
    game.swapIsActivation = false;
    if (ItemSwap* controller = ItemSwap::_instance) {
        // ActivationBack stays set: the appear animation and the offer wait for a real swap.
        engine::setShown(controller->buttonActivation, false);
        engine::setShown(controller->buttonDisabled, false);
        // Activation charged nothing, so cancelling goes straight back to the usable face without
        // a cooldown.
        engine::setShown(controller->buttonUsable, true);
    }
    if (game.selectNum == 1) {
        if (Grid* picked = board::gridOf(game, game.selectNum1Pos))
            engine::setShown(picked->back, false);
        // Reset even when no cell was found for the position, so the pick does not outlive the
        // cancel.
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
    game.showTip(std::string(items::swapInstruction(game.lan)));
}

void ItemSwapFunc::playVideo(Game& game) {
    const items::VideoStart started =
        items::startFaceVideo(*this, game, ItemSwap::_instance->swapNow, game.swapAdtimes, [] {
            // This video is the one the second service's reward belongs to.
            ItemSwap::_instance->isSwap = true;
            // The clear-A item's playVideo does the reverse, so starting a video for one item
            // takes the mark off the other.
            if (ItemClearA::_instance) ItemClearA::_instance->isClearA = false;
        });
    if (started == items::VideoStart::Refused) refuse();
}

void ItemSwapFunc::OkFunc() {
    Game* game = Game::_instance;
    // The controller may have been destroyed since the tap, which clears its instance pointer, so
    // it is looked up again here.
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
    // Set even when there is no tween to replay; otherwise secondsUntilChange would go on
    // returning 0.
    controller->usableShowed = true;
    if (_tweenScale) _tweenScale->replay();
}

float ItemSwapFunc::secondsUntilChange() const {
    const ItemSwap* controller = ItemSwap::_instance;
    // Must match the test in update: a looser one would ask for frames that do nothing, a stricter
    // one could leave the pop-in waiting.
    const bool due = usableType == 1 && controller && engine::isShown(me) &&
                     !controller->usableShowed && !controller->ActivationBack;
    return due ? 0 : kNoChange;
}

void ItemSwapFunc::refuse() {
    if (_tweenPos) _tweenPos->replay();
}
