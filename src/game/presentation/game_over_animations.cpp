/*
 * Each component polls for its panel and replays its tweens on the first update that finds it
 * active. The flag that stops a second replay is a bool on Game, passed as a member pointer so
 * that one pair of helpers serves all four. A component's update and secondsUntilChange must name
 * the same flag, or it could ask for frames with nothing left to start.
 */
#include "game/presentation/game_over_animations.h"

#include "engine/core/element.h"
#include "game/CommonCode/tween.h"
#include "game/board/game.h"

namespace {

void replay(CommonCode::Tween* tween) {
    if (tween) tween->replay();
}

// Whether the panel is up and this animation has not started for this showing yet; marks it
// as started.
bool firstFrameShown(const engine::Element* panel, bool Game::*flag) {
    Game* game = Game::_instance;
    if (!game || !panel || !panel->activeInHierarchy() || game->*flag) return false;
    // Set even when the component has no tweens, so that it stops asking for frames.
    game->*flag = true;
    return true;
}

// Whether the panel is up and this animation waits for its start.
float untilFirstFrameShown(const engine::Element* panel, bool Game::*flag) {
    // Only reads the flag: setting it here would use up the start before update could replay the
    // tweens.
    const Game* game = Game::_instance;
    const bool due = game && panel && panel->activeInHierarchy() && !(game->*flag);
    return due ? 0 : engine::Component::kNoChange;
}

}  // namespace

void GameOverText::update() {
    if (!firstFrameShown(gameOverPanel, &Game::gameOverTextCome)) return;
    replay(_tweenPos);
    replay(_tweenAlpha);
}

void NowScoreAni::update() {
    if (!firstFrameShown(gameOverPanel, &Game::nowSocreCome)) return;
    replay(_tweenPos);
    replay(_tweenAlpha);
}

void BestScoreAni::update() {
    if (!firstFrameShown(gameOverPanel, &Game::bestCome)) return;
    replay(_tweenPos);
    replay(_tweenAlpha);
}

// The background has no position tween, so only its alpha is replayed.
void GameOverBGAni::update() {
    if (!firstFrameShown(gameOverPanel, &Game::gameOverBG)) return;
    replay(_tweenAlpha);
}

float GameOverText::secondsUntilChange() const {
    return untilFirstFrameShown(gameOverPanel, &Game::gameOverTextCome);
}

float NowScoreAni::secondsUntilChange() const {
    return untilFirstFrameShown(gameOverPanel, &Game::nowSocreCome);
}

float BestScoreAni::secondsUntilChange() const {
    return untilFirstFrameShown(gameOverPanel, &Game::bestCome);
}

float GameOverBGAni::secondsUntilChange() const {
    return untilFirstFrameShown(gameOverPanel, &Game::gameOverBG);
}
