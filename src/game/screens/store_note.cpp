/*
 * Shows or hides the note to match the store's health on each update, and asks for a frame at once
 * whenever the two differ.
 */
#include "game/screens/store_note.h"

#include "engine/core/element.h"
#include "engine/core/scene.h"
#include "engine/store/settings_store.h"
#include "engine/ui/graphics.h"
#include "game/board/game.h"
#include "game/texts/text_table.h"

bool StoreNote::notKept() const {
    return scene().store().health() == engine::StoreHealth::NotKept;
}

void StoreNote::update() {
    if (!note) return;
    const bool show = notKept();
    if (show) {
        const int lan = Game::_instance ? Game::_instance->lan : 0;
        // The text is set only when the language differs from the last one used; the initial -1
        // makes the first showing set it.
        if (lan != shownLanguage_) {
            texts::showTranslation(note->getComponent<engine::Text>(), texts::TextId::NotKeptNote,
                                   lan);
            shownLanguage_ = lan;
        }
    }
    if (note->activeSelf() != show) note->setActive(show);
}

float StoreNote::secondsUntilChange() const {
    if (!note) return kNoChange;
    return note->activeSelf() == notKept() ? kNoChange : 0;
}
