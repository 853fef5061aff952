#include "game/items/item_swap.h"

#include "engine/core/scene.h"
#include "engine/platform/device.h"
#include "engine/ui/graphics.h"
#include "game/board/game.h"
#include "game/items/item_cooldown.h"
#include "game/screens/audio_manager.h"

ItemSwap* ItemSwap::_instance = nullptr;

namespace {

constexpr const char* kCountdownKey = "swapCountdown";
constexpr const char* kPauseKey = "swapTimeGo";

}  // namespace

void ItemSwap::start() {
    _instance = this;
    // Without a board controller in the scene there is no cooldown to run.
    if (!Game::_instance) return;
    Game& game = *Game::_instance;
    swapCountdown = game.stored(kCountdownKey);
    const int length = items::cooldownLength(game.swapTimes);
    if (game.swapTimes >= 1 && game.swapGoTime >= length) {
        items::show(buttonDisabled, false);
        items::show(buttonUsable, true);
        if (!gameOverShows()) AudioManager::play(&AudioManager::itemOk);
        game.swapGoTime %= length;
    }
    if (game.swapGoTime == 0) setRemainingText(0);
}

void ItemSwap::onApplicationPause(bool paused) {
    if (!Game::_instance) return;
    Game& game = *Game::_instance;
    if (paused) {
        if (isGoHome) return;
        isGoHome = true;
        tempTime = engine::epochSeconds(scene().device());
        game.store(kPauseKey, tempTime);
        return;
    }
    if (!isGoHome) return;
    isGoHome = false;
    tempTime = game.stored(kPauseKey);
    game.swapTime += static_cast<float>(engine::epochSeconds(scene().device()) - tempTime);
}

void ItemSwap::update() {
    if (!Game::_instance) return;
    pollVideoOffer();
    usableAtLevelZero();
    countDown();
    offerByCellTapFlag();
    if (items::shows(buttonUsable) && items::shows(swapNow)) items::show(swapNow, false);
    hideSpentOffer();
}

void ItemSwap::onDestroy() {
    if (_instance == this) _instance = nullptr;
}

void ItemSwap::becomeUsable() {
    items::show(buttonDisabled, false);
    items::show(buttonUsable, true);
    // The sound holder plays it in its next frame.
    if (!gameOverShows() && AudioManager::_instance) AudioManager::_instance->itemIsOk = true;
}

// At whole minutes of the remaining time (and at 0) the services are asked for a video.
void ItemSwap::pollVideoOffer() {
    if (itemTime % 60 != 0 || swapCountdown != 0 || items::shows(buttonUsable) || ActivationBack) {
        return;
    }
    if (items::videoAvailable()) items::show(swapNow, true);
}

void ItemSwap::usableAtLevelZero() {
    if (Game::_instance->swapTimes == 0 && !items::shows(buttonUsable) &&
        !items::shows(buttonActivation)) {
        becomeUsable();
    }
}

void ItemSwap::countDown() {
    if (!items::shows(buttonDisabled)) {
        setRemainingText(0);
        return;
    }
    Game& game = *Game::_instance;
    if (items::tickCooldown(game.swapTimes, scene().clock().smoothDeltaTime(), game.swapTime,
                            game.swapGoTime, itemTime)) {
        becomeUsable();
    }
    setRemainingText(itemTime);
}

void ItemSwap::offerByCellTapFlag() {
    Game& game = *Game::_instance;
    if (!game.swapAdsIsOK || items::shows(buttonUsable) || items::shows(swapNow) ||
        swapCountdown != 0 || ActivationBack) {
        return;
    }
    game.refreshDailyVideos();
    if (game.swapAdtimes >= 1) items::show(swapNow, true);
}

// The day's videos for this item are spent: the offer (which the whole-minute poll may have
// shown) goes before it is drawn, until the local date moves on.
void ItemSwap::hideSpentOffer() {
    Game& game = *Game::_instance;
    if (!items::shows(swapNow) || game.swapAdtimes >= 1) return;
    game.refreshDailyVideos();
    if (game.swapAdtimes < 1) items::show(swapNow, false);
}

void ItemSwap::setRemainingText(int seconds) {
    if (ItemTime) ItemTime->setText(items::remainingTimeText(seconds));
}

bool ItemSwap::gameOverShows() const {
    return items::shows(gameOverPanel);
}
