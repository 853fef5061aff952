/*
 * Captions the button and carries out a tap that advances the board without a merge. The fill
 * comes before the new random choice, so the waiting letters are placed before others are picked.
 */
#include "game/screens/next.h"

#include "engine/core/scene.h"
#include "engine/ui/graphics.h"
#include "game/CommonCode/tween.h"
#include "game/board/game.h"
#include "game/items/item_swap.h"
#include "game/items/item_swap_func.h"
#include "game/items/item_video.h"
#include "game/screens/audio_manager.h"
#include "game/texts/text_table.h"

void Next::start() {
    if (!next || !Game::_instance) return;
    texts::showTranslation(next, texts::TextId::NextCaption, Game::_instance->lan);
}

void Next::onclicked() {
    Game* game = Game::_instance;
    // A move in flight has not landed its letters yet: the skip waits for it.
    if (!game || game->moveInFlight()) return;
    AudioManager::play(&AudioManager::button);
    game->scene().destroy(game->click);
    game->isOverStep = true;
    game->reminded = false;
    game->mayMerge = false;
    game->stepTime = 0;
    game->NowFillIn();
    game->WillNumRandom();
    game->WillFillIn();
    game->isNoMerge = false;
    game->isChecked = false;
    // Reached only once the in-flight check has passed, so a refused tap costs no step.
    items::countStepForVideoOffers(*game);
    ItemSwap* swap = ItemSwap::_instance;
    if (swap && engine::isShown(swap->buttonActivation)) items::cancelSwapItem(*game);
    if (_tweenScale) _tweenScale->replay();
}
