#include "game/items/item_clear_a.h"

#include "engine/core/scene.h"
#include "game/board/game.h"
#include "game/board/stored_keys.h"
#include "game/items/item_cooldown.h"
#include "game/screens/audio_manager.h"

ItemClearA* ItemClearA::_instance = nullptr;

namespace {

constexpr std::string_view kCountdownKey = stored_keys::kICACountdown;
constexpr std::string_view kPauseKey = stored_keys::kClearATimeGo;

// The two item-bar layouts: buttons below the canvas and the score display raised off it while
// the tutorial runs; the game layout afterwards.
constexpr float kSceneRowY = -830;
constexpr float kTutorialRowY = -1100;
constexpr float kGameRowY = -850;
constexpr engine::Vec3 kTutorialScorePosition{-540, 0, 1};
constexpr engine::Vec3 kGameScorePosition{-540, -960, 1};

void placeRow(engine::Element* clearA, engine::Element* swap, engine::Element* next, float y) {
    engine::setLocalPosition(clearA, {-38, y, 1});
    engine::setLocalPosition(swap, {-338, y, 1});
    engine::setLocalPosition(next, {348, y, 1});
}

}  // namespace

void ItemClearA::start() {
    _instance = this;
    // Without a board controller in the scene there is no cooldown to run.
    if (!Game::_instance) return;
    Game& game = *Game::_instance;
    iCACountdown = game.stored(kCountdownKey);
    if (items::cooldownEndedWhileAway(game.clearATimes, game.clearAGoTime)) {
        engine::setShown(buttonDisabled, false);
        engine::setShown(buttonUsable, true);
        // The sound holder plays it in its next frame.
        if (!gameOverShows() && AudioManager::_instance) AudioManager::_instance->itemIsOk = true;
    }
    if (game.clearAGoTime == 0) items::showRemainingTime(ItemTime, 0);
}

void ItemClearA::onApplicationPause(bool paused) {
    if (!Game::_instance) return;
    Game& game = *Game::_instance;
    items::trackAwayTime(game, paused, kPauseKey, isGoHome, tempTime, game.clearATime);
}

void ItemClearA::cooldownStarted() {
    if (Game::_instance) items::countPauseFromNow(*Game::_instance, kPauseKey, isGoHome, tempTime);
}

void ItemClearA::update() {
    if (!Game::_instance) return;
    Game& game = *Game::_instance;
    items::pollVideoOffer(itemTime, iCACountdown, buttonUsable, clearNow);
    if (game.clearATimes == 0 && !engine::isShown(buttonUsable)) becomeUsable();
    if (items::countDown(buttonDisabled, ItemTime, game.clearATimes,
                         scene().clock().smoothDeltaTime(), game.clearATime, game.clearAGoTime,
                         itemTime)) {
        becomeUsable();
    }
    layOut();
    items::offerAfterCellTap(game, game.iCAAdsIsOK, buttonUsable, clearNow, iCACountdown,
                             game.iCAAdtimes);
    if (engine::isShown(buttonUsable) && engine::isShown(clearNow)) {
        engine::setShown(clearNow, false);
    }
    items::hideSpentOffer(game, clearNow, game.iCAAdtimes);
}

float ItemClearA::secondsUntilChange() const {
    if (!Game::_instance) return kNoChange;
    const Game& game = *Game::_instance;
    const float y = buttonClearA ? buttonClearA->localPosition.y : 0;
    const bool layoutDue = buttonClearA && ((game.teached == 0 && y == kSceneRowY) ||
                                            (game.teached == 1 && y == kTutorialRowY));
    if (layoutDue || (game.clearATimes == 0 && !engine::isShown(buttonUsable))) return 0;
    return items::secondsUntilCooldownChange(
        {itemTime, iCACountdown, game.clearATimes, game.clearATime, game.clearAGoTime,
         game.iCAAdsIsOK, game.iCAAdtimes},
        buttonDisabled, buttonUsable, clearNow);
}

void ItemClearA::onDestroy() {
    if (_instance == this) _instance = nullptr;
}

// Here the cue plays at once (the swap item leaves it to the sound holder's next frame).
void ItemClearA::becomeUsable() {
    engine::setShown(buttonDisabled, false);
    engine::setShown(buttonUsable, true);
    if (!gameOverShows()) AudioManager::play(&AudioManager::itemOk);
}

// The tutorial rule applies once on the first run (the scene builds the row at y -830), the
// game rule once when the tutorial has ended; later runs keep the scene's layout.
void ItemClearA::layOut() {
    if (!buttonClearA) return;
    const int teached = Game::_instance->teached;
    const float y = buttonClearA->localPosition.y;
    if (teached == 0 && y == kSceneRowY) {
        placeRow(buttonClearA, buttonSwap, buttonNext, kTutorialRowY);
        engine::setLocalPosition(scoreUi, kTutorialScorePosition);
    } else if (teached == 1 && y == kTutorialRowY) {
        placeRow(buttonClearA, buttonSwap, buttonNext, kGameRowY);
        engine::setLocalPosition(scoreUi, kGameScorePosition);
    }
}

bool ItemClearA::gameOverShows() const {
    return engine::isShown(gameOverPanel);
}
