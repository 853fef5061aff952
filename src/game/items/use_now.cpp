/*
 * Sets the caption once at start; without the text or Game it stays unchanged.
 */
#include "game/items/use_now.h"

#include "engine/ui/graphics.h"
#include "game/board/game.h"
#include "game/texts/text_table.h"

void UseNow::start() {
    if (!useNow || !Game::_instance) return;
    texts::showTranslation(useNow, texts::TextId::UseNowCaption, Game::_instance->lan);
}
