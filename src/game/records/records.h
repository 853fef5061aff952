// Records: the player's records kept beside the game. When a game ends (the game-over panel
// shows) it counts the game ("gamesPlayed"), keeps the best letter ever reached ("bestLevel"),
// marks this game's best letter on the panel's row of letters and says "New best!" when the
// game raised the best score. A game's best letter is the highest letter seen on the board
// while it was played in this run (a resumed game starts from the board it resumes).
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "game/board/board_rules.h"

namespace engine {
class Element;
class SettingsStore;
class Text;
}  // namespace engine

class Records : public engine::Component {
public:
    engine::Element* gameOverPanel = nullptr;
    // The mark over the panel's row of letters: moved to this game's best letter, whose tile
    // sits at local x ladderFirstX + (level - 1) * ladderStep of the mark's parent.
    engine::Element* bestMark = nullptr;
    float ladderFirstX = 0;
    float ladderStep = 0;
    engine::Element* newBest = nullptr;  // shown only when the game raised the best score
    engine::Text* summary = nullptr;     // games played and the best letter, on the panel

    void start() override;
    void update() override;
    // Only watches: the game's end that it counts is a change the board controller announces.
    float secondsUntilChange() const override { return kNoChange; }

    // This game's best letter so far (0 before any letter).
    int gameBestLevel() const { return gameBest_; }
    // Whether the game that ended last raised the best score.
    bool raisedBest() const { return raisedBest_; }

    // The records line, "Games played 3   Best letter E", in language code `lan`.
    static std::string summaryText(const engine::SettingsStore& store, int lan);

private:
    void beginGame();
    void endGame();

    bool counted_ = false;  // the game on the panel has been counted
    int gameBest_ = 0;
    // The best score when this game began in this run (or was resumed).
    std::int32_t bestBefore_ = 0;
    bool raisedBest_ = false;
};
