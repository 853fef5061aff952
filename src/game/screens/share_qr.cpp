/*
 * Runs the swap between the share button and the QR panel, and hands out the game's link from that
 * panel. The tap handlers and the per-frame steps meet in two fields of Game::_instance,
 * shareBtnCliked and QRTime: a tap raises the flag, the panel opens once the time reaches
 * kQRDelay, and closing the panel clears both. The link note keeps its own timer, so it works
 * without a Game.
 */
#include "game/screens/share_qr.h"

#include <algorithm>

#include "engine/core/element.h"
#include "engine/core/scene.h"
#include "engine/platform/device.h"
#include "engine/ui/graphics.h"
#include "game/CommonCode/tween.h"
#include "game/board/game.h"
#include "game/screens/audio_manager.h"
#include "game/texts/text_table.h"

void ShareQR::onclicked() {
    Game* game = Game::_instance;
    // While the flag is up a further tap does nothing, neither sound nor animation.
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
    if (game->QRTime >= kQRDelay) return 0;
    // With QRTime at 0.5 the panel is due in 0.2 s; without a tap nothing is due.
    return game->shareBtnCliked ? kQRDelay - game->QRTime : kNoChange;
}

void QR::onclicked() {
    AudioManager::play(&AudioManager::button);
    engine::setShown(me, false);
    engine::setShown(note, false);
    if (Game* game = Game::_instance) {
        // Must return to 0: ShareQR::update() would otherwise open the panel again on its next
        // run.
        game->QRTime = 0;
        game->shareBtnCliked = false;
    }
    engine::setShown(shareQR, true);
}

void QR::start() {
    if (Game::_instance)
        texts::showTranslation(getIt, texts::TextId::QRCaption, Game::_instance->lan);
}

namespace {

int gameLanguage() {
    return Game::_instance ? Game::_instance->lan : 0;
}

}  // namespace

void ShareLink::onclicked() {
    AudioManager::play(&AudioManager::button);
    const engine::LinkShared shared = scene().device().shareLink(
        {.url = url,
         .title = "Lexifuse",
         .text = texts::text(texts::TextId::ShareMessage, gameLanguage())});
    if (shared != engine::LinkShared::Copied) return;
    // A repeated tap starts the note's two seconds over.
    noteTime_ = 0;
    engine::setShown(note, true);
}

void ShareLink::start() {
    texts::showTranslation(caption, texts::TextId::ShareLinkButton, gameLanguage());
    texts::showTranslation(noteText, texts::TextId::LinkCopiedNote, gameLanguage());
}

void ShareLink::update() {
    if (!engine::isShown(note)) return;
    noteTime_ += scene().clock().deltaTime();
    // The note goes at once when the clipboard refused the link after all.
    if (noteTime_ >= kNoteSeconds || scene().device().takeCopyFailure()) {
        engine::setShown(note, false);
    }
}

float ShareLink::secondsUntilChange() const {
    return engine::isShown(note) ? std::max(0.0f, kNoteSeconds - noteTime_) : kNoChange;
}
