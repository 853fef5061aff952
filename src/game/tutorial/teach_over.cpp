/*
 * Carries out the finish tap that hands the player over from the tutorial to the real game. The
 * handler works on the shared Game and Teach instances: it swaps the visible elements, resets the
 * item state in memory and in the store together, then deals and marks the tutorial as done.
 * Nothing happens without a Game, while a missing Teach only skips the steps on its own elements.
 */
#include "game/tutorial/teach_over.h"

#include <string>

#include "engine/core/element.h"
#include "engine/core/scene.h"
#include "engine/platform/device.h"
#include "engine/ui/graphics.h"
#include "game/board/game.h"
#include "game/board/stored_clock.h"
#include "game/board/stored_keys.h"
#include "game/screens/audio_manager.h"
#include "game/tutorial/teach.h"

namespace keys = stored_keys;

namespace {

// A null text is skipped, so a score display without that field does not stop the finish.
void showNumber(engine::Text* text, int value) {
    if (text) text->setText(std::to_string(value));
}

}  // namespace

void TeachOver::onclicked() {
    Game* game = Game::_instance;
    if (!game) return;
    Teach* teach = Teach::_instance;
    AudioManager::play(&AudioManager::button);
    if (teach) {
        engine::setShown(teach->teach5, false);
        engine::setShown(teach->finishButton, false);
    }
    engine::setShown(game->buttonSwap, true);
    engine::setShown(game->buttonClearA, true);
    engine::setShown(game->buttonNext, true);
    game->virgin = 0;
    game->store(keys::kVirgin, 0);
    engine::setShown(game->shareQR, true);

    // Both items start over: level 0, fresh cooldown clocks from now.
    game->clearATimes = 0;
    game->swapTimes = 0;
    game->startTime = board::storedNow(scene().device());
    // Copies the reading instead of taking a second one, so both items' clocks start from the same
    // instant.
    game->swapStartTime = game->startTime;
    game->store(keys::kStartTime, game->startTime);
    game->store(keys::kSwapStartTime, game->swapStartTime);
    game->store(keys::kClearATimeGo, game->startTime);
    game->store(keys::kClearATimes, 0);
    game->store(keys::kSwapTimeGo, game->swapStartTime);
    game->store(keys::kSwapTimes, 0);
    engine::setShown(buttonClearAD, false);
    engine::setShown(buttonClearAU, true);
    game->clearAGoTime = 0;
    game->clearATime = 0;
    engine::setShown(buttonSwapD, false);
    engine::setShown(buttonSwapU, true);
    game->swapGoTime = 0;
    game->swapTime = 0;

    // The scores are stored and shown as they stand here, before the deal; this handler does not
    // zero them.
    game->store(keys::kScore, game->score);
    showNumber(game->Score, game->score);
    game->store(keys::kBestScore, game->bestScore);
    showNumber(game->BestScore, game->bestScore);
    game->stepTime = scene().clock().unscaledTime();

    if (teach) engine::setShown(teach->Checkerboard, true);
    game->dealNewGame();
    game->canMerge = false;
    // Set after the deal, so dealNewGame still runs with the previous value.
    game->teached = 1;
    game->store(keys::kTeached, 1);
    engine::setShown(game->ScorePanel, true);
}
