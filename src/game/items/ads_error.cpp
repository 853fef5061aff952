/*
 * Writes the notice's message once at start, in the game's language or language 0 without a Game,
 * and hides the notice on a tap.
 */
#include "game/items/ads_error.h"

#include "engine/core/element.h"
#include "engine/ui/graphics.h"
#include "game/board/game.h"
#include "game/screens/audio_manager.h"
#include "game/texts/text_table.h"

void ADSError::start() {
    // Every language sets its notice, English too.
    const int lan = Game::_instance ? Game::_instance->lan : 0;
    if (adError) adError->setText(std::string(texts::text(texts::TextId::AdErrorNotice, lan)));
}

void ADSError::onclicked() {
    AudioManager::play(&AudioManager::button);
    engine::setShown(AdError, false);
}
