/*
 * Sets the closing panel's text once, at start, from the language code held by Game.
 */
#include "game/tutorial/teach5_text.h"

#include "engine/ui/graphics.h"
#include "game/board/game.h"
#include "game/texts/text_table.h"

void Teach5Text::start() {
    if (!Game::_instance || !letUp) return;
    texts::showTranslation(letUp, texts::TextId::TutorialClosing, Game::_instance->lan);
}
