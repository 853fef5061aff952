#include "game/screens/restart.h"

#include "engine/core/element.h"
#include "engine/core/scene.h"
#include "engine/platform/device.h"
#include "engine/ui/graphics.h"
#include "game/CommonCode/tween.h"
#include "game/board/game.h"
#include "game/board/stored_clock.h"
#include "game/board/stored_keys.h"
#include "game/items/item_clear_a.h"
#include "game/items/item_cooldown.h"
#include "game/items/item_swap.h"
#include "game/screens/audio_manager.h"
#include "game/services/ad_mob_mediation.h"
#include "game/services/ads.h"
#include "game/texts/text_table.h"

namespace {

constexpr int kVideoEvery = 3;
// A restart makes both items usable at once; a cooldown with more than this left also has its
// start moved to the restart.
constexpr int kRestartCooldownSeconds = 900;

// The item becomes usable at once; a cooldown with more than 900 s left starts now.
void makeUsable(Game& game, int itemTime, int& startTime, std::string_view startKey,
                engine::Element* disabled, engine::Element* usable) {
    if (itemTime > kRestartCooldownSeconds) {
        startTime = board::storedNow(game.scene().device());
        game.store(startKey, startTime);
    }
    if (!engine::isShown(usable)) {
        engine::setShown(disabled, false);
        engine::setShown(usable, true);
    }
}

}  // namespace

void Restart::start() {
    if (!Game::_instance) return;
    const int lan = Game::_instance->lan;
    texts::showTranslation(next, texts::TextId::RestartCaption, lan);
    texts::showTranslation(noMerge, texts::TextId::GameOverHeadline, lan);
}

// The entry animation plays once per showing of the panel.
void Restart::update() {
    const bool panelShown = gameOverPanel && gameOverPanel->activeInHierarchy();
    if (panelShown && !isCome) {
        isCome = true;
        if (_tweenPos) _tweenPos->replay();
        if (_tweenAlpha) _tweenAlpha->replay();
    } else if (!panelShown && isCome) {
        isCome = false;
    }
}

float Restart::secondsUntilChange() const {
    const bool panelShown = gameOverPanel && gameOverPanel->activeInHierarchy();
    return panelShown != isCome ? 0 : kNoChange;
}

void Restart::onclicked() {
    Game* game = Game::_instance;
    // No restart while a move is landing: the landing would write into the new board.
    if (!game || game->moveInFlight()) return;
    AudioManager::play(&AudioManager::click);
    game->isGameOver = 0;
    game->store(stored_keys::kIsGameOver, 0);
    resetGameOverPanel(*game);
    resetBoard(*game);
    resetItems(*game);
    playVideoEveryThirdTime(*game);
}

void Restart::resetGameOverPanel(Game& game) {
    engine::setLocalPosition(game.gameOverTxt, {-27, 0, 0});
    engine::setLocalPosition(game.nowScorePanel, {540, 1548, 0});
    engine::setLocalPosition(game.bestScorePanel, {540, 1404, 0});
    engine::setLocalPosition(game.buttonRate, {-1000, -801, 0});
    engine::setLocalPosition(game.buttonRank, {-1000, -801, 0});
    game.gameOverTextCome = false;
    game.nowSocreCome = false;
    game.bestCome = false;
    game.gameOverBG = false;
    game.rankCome = false;
    game.rateCome = false;
    isCome = false;
    game.overTime = 0;
}

void Restart::resetBoard(Game& game) {
    game.dealNewGame();
    game.canMerge = false;
    engine::setShown(game.gameOver, false);
    game.isChecked = false;
    game.isLonelyAll = false;
    game.hideTip();
    game.isNoMerge = false;
    // The framework's colour channels run from 0 to 1: 255 saturates to white.
    if (game.bestPad) game.bestPad->setColor({255, 255, 255, 0.5f});
}

void Restart::resetItems(Game& game) {
    game.clearATimes = 0;
    game.swapTimes = 0;
    game.store(stored_keys::kClearATimes, 0);
    game.store(stored_keys::kSwapTimes, 0);
    if (ItemClearA* clearA = ItemClearA::_instance) {
        makeUsable(game, clearA->itemTime, game.startTime, stored_keys::kStartTime,
                   clearA->buttonDisabled, clearA->buttonUsable);
    }
    if (ItemSwap* swap = ItemSwap::_instance) {
        makeUsable(game, swap->itemTime, game.swapStartTime, stored_keys::kSwapStartTime,
                   swap->buttonDisabled, swap->buttonUsable);
    }
}

// The third restart's video is the second service's when it has one loaded, else the first
// service's; with neither the video of this cycle is dropped.
void Restart::playVideoEveryThirdTime(Game& game) {
    if (++playTimes != kVideoEvery) return;
    playTimes = 0;
    if (AdMobMediation::secondVideoLoaded()) {
        game.isRestarting = true;
        AdMobMediation::_instance->ShowRewardedVideo();
    } else if (Ads::isAdReady()) {
        Ads::showRewardedAd([] {}, [] {});
    }
}
