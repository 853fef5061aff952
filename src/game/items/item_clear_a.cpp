#include "game/items/item_clear_a.h"

#include "engine/core/scene.h"
#include "engine/platform/device.h"
#include "engine/ui/graphics.h"
#include "game/board/game.h"
#include "game/items/item_cooldown.h"
#include "game/screens/audio_manager.h"

ItemClearA* ItemClearA::_instance = nullptr;

namespace {

constexpr const char* kCountdownKey = "iCACountdown";
constexpr const char* kPauseKey = "clearATimeGo";

// The two item-bar layouts: buttons below the canvas and the score display raised off it while
// the tutorial runs; the game layout afterwards.
constexpr float kSceneRowY = -830;
constexpr float kTutorialRowY = -1100;
constexpr float kGameRowY = -850;
constexpr engine::Vec3 kTutorialScorePosition{-540, 0, 1};
constexpr engine::Vec3 kGameScorePosition{-540, -960, 1};

void placeRow(engine::Element* clearA, engine::Element* swap, engine::Element* next, float y) {
    if (clearA) clearA->localPosition = {-38, y, 1};
    if (swap) swap->localPosition = {-338, y, 1};
    if (next) next->localPosition = {348, y, 1};
}

}  // namespace

void ItemClearA::start() {
    _instance = this;
    // Without a board controller in the scene there is no cooldown to run.
    if (!Game::_instance) return;
    Game& game = *Game::_instance;
    iCACountdown = game.stored(kCountdownKey);
    const int length = items::cooldownLength(game.clearATimes);
    if (game.clearATimes >= 1 && game.clearAGoTime >= length) {
        items::show(buttonDisabled, false);
        items::show(buttonUsable, true);
        // The sound holder plays it in its next frame.
        if (!gameOverShows() && AudioManager::_instance) AudioManager::_instance->itemIsOk = true;
        game.clearAGoTime %= length;
    }
    if (game.clearAGoTime == 0) setRemainingText(0);
}

void ItemClearA::onApplicationPause(bool paused) {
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
    game.clearATime += static_cast<float>(engine::epochSeconds(scene().device()) - tempTime);
}

void ItemClearA::update() {
    if (!Game::_instance) return;
    pollVideoOffer();
    usableAtLevelZero();
    countDown();
    layOut();
    offerByCellTapFlag();
    if (items::shows(buttonUsable) && items::shows(clearNow)) items::show(clearNow, false);
    hideSpentOffer();
}

void ItemClearA::onDestroy() {
    if (_instance == this) _instance = nullptr;
}

void ItemClearA::becomeUsable() {
    items::show(buttonDisabled, false);
    items::show(buttonUsable, true);
    if (!gameOverShows()) AudioManager::play(&AudioManager::itemOk);
}

// At whole minutes of the remaining time (and at 0) the services are asked for a video.
void ItemClearA::pollVideoOffer() {
    if (itemTime % 60 != 0 || iCACountdown != 0 || items::shows(buttonUsable)) return;
    if (items::videoAvailable()) items::show(clearNow, true);
}

void ItemClearA::usableAtLevelZero() {
    if (Game::_instance->clearATimes == 0 && !items::shows(buttonUsable)) becomeUsable();
}

void ItemClearA::countDown() {
    if (!items::shows(buttonDisabled)) {
        setRemainingText(0);
        return;
    }
    Game& game = *Game::_instance;
    if (items::tickCooldown(game.clearATimes, scene().clock().smoothDeltaTime(), game.clearATime,
                            game.clearAGoTime, itemTime)) {
        becomeUsable();
    }
    setRemainingText(itemTime);
}

// The tutorial rule applies once on the first run (the scene builds the row at y -830), the
// game rule once when the tutorial has ended; later runs keep the scene's layout.
void ItemClearA::layOut() {
    if (!buttonClearA) return;
    const int teached = Game::_instance->teached;
    const float y = buttonClearA->localPosition.y;
    if (teached == 0 && y == kSceneRowY) {
        placeRow(buttonClearA, buttonSwap, buttonNext, kTutorialRowY);
        if (scoreUi) scoreUi->localPosition = kTutorialScorePosition;
    } else if (teached == 1 && y == kTutorialRowY) {
        placeRow(buttonClearA, buttonSwap, buttonNext, kGameRowY);
        if (scoreUi) scoreUi->localPosition = kGameScorePosition;
    }
}

void ItemClearA::offerByCellTapFlag() {
    Game& game = *Game::_instance;
    if (!game.iCAAdsIsOK || items::shows(buttonUsable) || items::shows(clearNow) ||
        iCACountdown != 0) {
        return;
    }
    game.refreshDailyVideos();
    if (game.iCAAdtimes >= 1) items::show(clearNow, true);
}

// The day's videos for this item are spent: the offer (which the whole-minute poll may have
// shown) goes before it is drawn, until the local date moves on.
void ItemClearA::hideSpentOffer() {
    Game& game = *Game::_instance;
    if (!items::shows(clearNow) || game.iCAAdtimes >= 1) return;
    game.refreshDailyVideos();
    if (game.iCAAdtimes < 1) items::show(clearNow, false);
}

void ItemClearA::setRemainingText(int seconds) {
    if (ItemTime) ItemTime->setText(items::remainingTimeText(seconds));
}

bool ItemClearA::gameOverShows() const {
    return items::shows(gameOverPanel);
}
