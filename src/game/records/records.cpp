/*
 * Follows one game at a time and writes its results to the store when the game-over panel appears.
 * update() runs the cycle: while the panel is hidden it tracks the highest letter on the board, at
 * the panel's first frame it calls endGame(), and once the panel has closed it calls beginGame()
 * for the next game. counted_ carries that state between frames, so a panel that stays up adds one
 * game, not one per frame.
 */
#include "game/records/records.h"

#include <algorithm>

#include "engine/core/element.h"
#include "engine/core/saturating.h"
#include "engine/core/scene.h"
#include "engine/store/settings_store.h"
#include "engine/ui/graphics.h"
#include "game/board/game.h"
#include "game/board/stored_keys.h"
#include "game/texts/text_table.h"

namespace {

// The board must not be empty, because the result of max_element is dereferenced.
int highestLevel(const board::Board& board) {
    return *std::max_element(board.begin(), board.end());
}

}  // namespace

void Records::start() {
    beginGame();
    const int lan = Game::_instance ? Game::_instance->lan : 0;
    if (newBest)
        texts::showTranslation(newBest->getComponent<engine::Text>(), texts::TextId::NewBest, lan);
    if (summary) summary->setText(summaryText(scene().store(), lan));
}

void Records::beginGame() {
    counted_ = false;
    raisedBest_ = false;
    const Game* game = Game::_instance;
    if (!game) return;
    gameBest_ = highestLevel(game->gridAll);
    // A resumed game whose score equals the best may have tied it or raised it before the app
    // closed; the store does not tell which, so only a rise seen from here on counts.
    bestBefore_ = game->bestScore;
}

void Records::update() {
    const Game* game = Game::_instance;
    if (!game) return;
    const bool ended = engine::isShown(gameOverPanel);
    if (!ended && counted_) beginGame();  // the panel closed: a new game began
    // Runs before endGame(), so a letter that first appears in the game's last frame still counts.
    // The maximum is kept because a letter may leave the board again.
    gameBest_ = std::max(gameBest_, highestLevel(game->gridAll));
    if (ended && !counted_) endGame();
}

// Game::_instance is dereferenced unchecked; update() has tested it before the call.
void Records::endGame() {
    counted_ = true;
    const Game& game = *Game::_instance;
    engine::SettingsStore& store = scene().store();
    store.setInt(stored_keys::kGamesPlayed,
                 engine::saturatingAdd(store.getInt(stored_keys::kGamesPlayed), 1));
    if (gameBest_ > store.getInt(stored_keys::kBestLevel))
        store.setInt(stored_keys::kBestLevel, gameBest_);
    // Compared with the best noted when the game began, since the game's own bestScore may already
    // include this score. A tie is not a new best.
    raisedBest_ = game.score > bestBefore_;
    if (newBest) newBest->setActive(raisedBest_);
    if (bestMark) {
        bestMark->setActive(gameBest_ > 0);
        // Level 1 sits at ladderFirstX: with a first x of -400 and a step of 80, level 5 lands at
        // -400 + 4 * 80 = -80.
        const float x = ladderFirstX + static_cast<float>(gameBest_ - 1) * ladderStep;
        engine::setLocalPosition(bestMark, {x, bestMark->localPosition.y, 0});
    }
    if (summary) summary->setText(summaryText(store, game.lan));
}

std::string Records::summaryText(const engine::SettingsStore& store, int lan) {
    std::string line(texts::text(texts::TextId::GamesPlayedCaption, lan));
    line += " " + std::to_string(store.getInt(stored_keys::kGamesPlayed));
    const int best = store.getInt(stored_keys::kBestLevel);
    // Level 5 reads as 'A' + 4 = 'E'. With no level stored yet, or one out of range, the line ends
    // after the games count.
    if (best >= 1 && best <= board::kMaxLevel) {
        line += "   ";
        line += texts::text(texts::TextId::BestLetterCaption, lan);
        line += " ";
        line += static_cast<char>('A' + best - 1);
    }
    return line;
}
