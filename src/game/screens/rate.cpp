/*
 * Opens the rating address from either button; the plain one then hides rate, while the animated
 * one replays its press animation. The animated button's fade and slide go through the shared
 * helper with Game's rateCome as the once-only flag, which Restart clears for the next game over.
 */
#include "game/screens/rate.h"

#include "engine/core/element.h"
#include "engine/core/scene.h"
#include "engine/platform/device.h"
#include "game/CommonCode/tween.h"
#include "game/board/game.h"
#include "game/screens/audio_manager.h"
#include "game/screens/game_over_slide.h"

void Rate::onclicked() {
    AudioManager::play(&AudioManager::button);
    scene().device().openUrl(url);
    engine::setShown(rate, false);
}

void RateAni::onclicked() {
    AudioManager::play(&AudioManager::button);
    if (_tweenScale) _tweenScale->replay();
    scene().device().openUrl(url);
}

void RateAni::update() {
    Game* game = Game::_instance;
    if (!game) return;
    slideGameOverButton(gameOverPanel, game->rateCome, _tweenAlpha, game->buttonRate,
                        {100, -801, 0});
}

float RateAni::secondsUntilChange() const {
    const Game* game = Game::_instance;
    return game ? secondsUntilSlideChange(gameOverPanel, game->rateCome) : kNoChange;
}
