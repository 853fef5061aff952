/*
 * Runs a one-time hint through three states: waiting for a game on screen, showing, and done. The
 * stored flag read at start can skip straight to done. update makes the moves, and
 * secondsUntilChange tests the same conditions to tell when update next has work.
 */
#include "game/items/items_hint.h"

#include <algorithm>

#include <string>

#include "engine/core/element.h"
#include "engine/core/scene.h"
#include "engine/store/settings_store.h"
#include "engine/ui/graphics.h"
#include "game/board/game.h"
#include "game/board/stored_keys.h"
#include "game/texts/text_table.h"

void ItemsHint::start() {
    done_ = scene().store().getInt(stored_keys::kItemsHint) != 0;
}

// A missing tip text or game-over panel counts as not shown, while a missing first cell or item
// button counts as no game.
bool ItemsHint::gameOnScreen() const {
    const Game* game = Game::_instance;
    if (!game || game->teached != 1) return false;
    const bool tipShown = game->tipText && game->tipText->element().activeInHierarchy();
    const bool gameOver = game->gameOver && game->gameOver->activeInHierarchy();
    const bool board = game->grid[0] && game->grid[0]->activeInHierarchy();
    const bool items = itemButton && itemButton->activeInHierarchy();
    return board && items && !gameOver && !tipShown;
}

float ItemsHint::secondsUntilChange() const {
    if (!hint) return kNoChange;
    // With 12 seconds set and 5 gone this answers 7; a game that left the screen answers 0, so
    // update closes the hint at once.
    if (showing_) return gameOnScreen() ? std::max(seconds - shownFor_, 0.0f) : 0;
    return done_ || !gameOnScreen() ? kNoChange : 0;
}

void ItemsHint::update() {
    if (!hint) return;
    if (showing_) {
        shownFor_ += scene().clock().deltaTime();
        if (shownFor_ >= seconds || !gameOnScreen()) close();
        return;
    }
    if (done_ || !gameOnScreen()) return;
    if (text)
        text->setText(std::string(texts::text(texts::TextId::ItemsHint, Game::_instance->lan)));
    hint->setActive(true);
    // Stored on showing, not on closing, so that an app closed mid-hint does not show it again.
    scene().store().setInt(stored_keys::kItemsHint, 1);
    showing_ = true;
    shownFor_ = 0;
}

void ItemsHint::close() {
    hint->setActive(false);
    showing_ = false;
    done_ = true;
}
