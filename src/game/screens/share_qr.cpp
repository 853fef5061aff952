/*
 * Swaps the share button and the QR panel through two fields of the shared Game, shareBtnCliked
 * and QRTime: a tap sets the flag, update() makes the swap once QRTime reaches kQRDelay, and a tap
 * on the panel resets both.
 */
#include "game/screens/share_qr.h"

#include "engine/core/element.h"
#include "engine/ui/graphics.h"
#include "game/CommonCode/tween.h"
#include "game/board/game.h"
#include "game/screens/audio_manager.h"
#include "game/texts/text_table.h"

void ShareQR::onclicked() {
    Game* game = Game::_instance;
    if (!game || game->shareBtnCliked) return;
    AudioManager::play(&AudioManager::button);
    if (_tweenScale) _tweenScale->replay();
    game->shareBtnCliked = true;
}

void ShareQR::start() {
    if (Game::_instance)
        texts::showTranslation(toFriends, texts::TextId::ShareLabel, Game::_instance->lan);
}

void ShareQR::update() {
    const Game* game = Game::_instance;
    if (!game || game->QRTime < kQRDelay) return;
    engine::setShown(QR, true);
    engine::setShown(shareMe, false);
}

float ShareQR::secondsUntilChange() const {
    const Game* game = Game::_instance;
    if (!game) return kNoChange;
    // With the flag set and QRTime at 0.5, the wait left is 0.7 - 0.5 = 0.2 s.
    if (game->QRTime >= kQRDelay) return 0;
    return game->shareBtnCliked ? kQRDelay - game->QRTime : kNoChange;
}

void QR::onclicked() {
    AudioManager::play(&AudioManager::button);
    engine::setShown(me, false);
    if (Game* game = Game::_instance) {
        // Left at kQRDelay or above, QRTime would make ShareQR::update() bring the panel straight
        // back.
        game->QRTime = 0;
        game->shareBtnCliked = false;
    }
    engine::setShown(shareQR, true);
}

void QR::start() {
    if (Game::_instance)
        texts::showTranslation(getIt, texts::TextId::QRCaption, Game::_instance->lan);
}
