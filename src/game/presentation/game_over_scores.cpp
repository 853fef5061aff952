/*
 * Copies the current and best score from Game into their texts, remembering the last number
 * written to each so that an unchanged score costs no text update.
 */
#include "game/presentation/game_over_scores.h"

#include <string>

#include "engine/ui/graphics.h"
#include "game/board/game.h"

namespace {

// Rewrites the text only when the number changed.
void showNumber(engine::Text* text, int value, int& shown) {
    if (!text || value == shown) return;
    text->setText(std::to_string(value));
    shown = value;
}

}  // namespace

void GameOverScores::update() {
    const Game* game = Game::_instance;
    if (!game) return;
    showNumber(nowScore, game->score, shownNow_);
    showNumber(bestScore, game->bestScore, shownBest_);
}

float GameOverScores::secondsUntilChange() const {
    const Game* game = Game::_instance;
    if (!game) return kNoChange;
    // The null checks match showNumber: a missing text never updates its remembered number, so
    // without them a differing score would ask for every frame.
    const bool due =
        (nowScore && game->score != shownNow_) || (bestScore && game->bestScore != shownBest_);
    return due ? 0 : kNoChange;
}
