/*
 * Opens the leaderboard from either button and animates the game-over one. rankCome lives in Game,
 * so update() and secondsUntilChange() read the same flag, and the fade plays once until Restart
 * clears it.
 */
#include "game/screens/rank.h"

#include "game/CommonCode/tween.h"
#include "game/board/game.h"
#include "game/screens/audio_manager.h"
#include "game/screens/game_over_slide.h"
#include "game/services/gcm.h"

void Rank::onclicked() {
    AudioManager::play(&AudioManager::button);
    GCM::showLeaderboard();
}

void RankAni::onclicked() {
    AudioManager::play(&AudioManager::button);
    if (_tweenScale) _tweenScale->replay();
    GCM::showLeaderboard();
}

void RankAni::update() {
    Game* game = Game::_instance;
    if (!game) return;
    // rankCome is passed by reference, so the helper itself sets it.
    slideGameOverButton(gameOverPanel, game->rankCome, _tweenAlpha, game->buttonRank,
                        {-100, -801, 0});
}

float RankAni::secondsUntilChange() const {
    const Game* game = Game::_instance;
    return game ? secondsUntilSlideChange(gameOverPanel, game->rankCome) : kNoChange;
}
