#include "game/items/item_swap.h"

#include "engine/core/scene.h"
#include "game/board/game.h"
#include "game/board/stored_keys.h"
#include "game/items/item_cooldown.h"
#include "game/screens/audio_manager.h"

ItemSwap* ItemSwap::_instance = nullptr;

namespace {

constexpr std::string_view kCountdownKey = stored_keys::kSwapCountdown;
constexpr std::string_view kPauseKey = stored_keys::kSwapTimeGo;

}  // namespace

void ItemSwap::start() {
    _instance = this;
    // Without a board controller in the scene there is no cooldown to run.
    if (!Game::_instance) return;
    Game& game = *Game::_instance;
    swapCountdown = game.stored(kCountdownKey);
    if (items::cooldownEndedWhileAway(game.swapTimes, game.swapGoTime)) {
        engine::setShown(buttonDisabled, false);
        engine::setShown(buttonUsable, true);
        if (!gameOverShows()) AudioManager::play(&AudioManager::itemOk);
    }
    if (game.swapGoTime == 0) items::showRemainingTime(ItemTime, 0);
}

void ItemSwap::onApplicationPause(bool paused) {
    if (!Game::_instance) return;
    Game& game = *Game::_instance;
    items::trackAwayTime(game, paused, kPauseKey, isGoHome, tempTime, game.swapTime);
}

void ItemSwap::cooldownStarted() {
    if (Game::_instance) items::countPauseFromNow(*Game::_instance, kPauseKey, isGoHome, tempTime);
}

// While the item is activated (ActivationBack) the video offer waits for the swap to land.
void ItemSwap::update() {
    if (!Game::_instance) return;
    Game& game = *Game::_instance;
    if (!ActivationBack) items::pollVideoOffer(itemTime, swapCountdown, buttonUsable, swapNow);
    if (game.swapTimes == 0 && !engine::isShown(buttonUsable) &&
        !engine::isShown(buttonActivation)) {
        becomeUsable();
    }
    if (items::countDown(buttonDisabled, ItemTime, game.swapTimes,
                         scene().clock().smoothDeltaTime(), game.swapTime, game.swapGoTime,
                         itemTime)) {
        becomeUsable();
    }
    if (!ActivationBack) {
        items::offerAfterCellTap(game, game.swapAdsIsOK, buttonUsable, swapNow, swapCountdown,
                                 game.swapAdtimes);
    }
    if (engine::isShown(buttonUsable) && engine::isShown(swapNow)) {
        engine::setShown(swapNow, false);
    }
    items::hideSpentOffer(game, swapNow, game.swapAdtimes);
}

float ItemSwap::secondsUntilChange() const {
    if (!Game::_instance) return kNoChange;
    const Game& game = *Game::_instance;
    if (game.swapTimes == 0 && !engine::isShown(buttonUsable) &&
        !engine::isShown(buttonActivation)) {
        return 0;
    }
    // While the item is activated the offer's rules wait; only the count-down goes on.
    const bool offerRules = !ActivationBack;
    return items::secondsUntilCooldownChange(
        {itemTime, offerRules ? swapCountdown : -1, game.swapTimes, game.swapTime, game.swapGoTime,
         offerRules && game.swapAdsIsOK, game.swapAdtimes},
        buttonDisabled, buttonUsable, swapNow);
}

void ItemSwap::onDestroy() {
    if (_instance == this) _instance = nullptr;
}

// Here the sound holder plays the cue in its next frame (the clear-A item plays it at once).
void ItemSwap::becomeUsable() {
    engine::setShown(buttonDisabled, false);
    engine::setShown(buttonUsable, true);
    if (!gameOverShows() && AudioManager::_instance) AudioManager::_instance->itemIsOk = true;
}

bool ItemSwap::gameOverShows() const {
    return engine::isShown(gameOverPanel);
}
