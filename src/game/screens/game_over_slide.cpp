/*
 * Drives a button's fade and slide from the panel's visibility and Game's overTime. The first
 * function acts and the second reports whether another frame is needed, so their conditions have
 * to stay in step.
 */
#include "game/screens/game_over_slide.h"

#include "engine/core/element.h"
#include "game/CommonCode/tween.h"
#include "game/board/game.h"

void slideGameOverButton(const engine::Element* gameOverPanel, bool& came, CommonCode::Tween* fade,
                         engine::Element* button, engine::Vec3 place) {
    const Game* game = Game::_instance;
    if (!game || !gameOverPanel || !gameOverPanel->activeInHierarchy()) return;
    if (!came) {
        came = true;
        if (fade) fade->replay();
    }
    if (button && game->overTime >= 1 && game->overTime < 2) button->localPosition = place;
}

float secondsUntilSlideChange(const engine::Element* gameOverPanel, bool came) {
    const Game* game = Game::_instance;
    if (!game || !gameOverPanel || !gameOverPanel->activeInHierarchy()) {
        return engine::Component::kNoChange;
    }
    // Includes the first second, as overTime must keep being watched until the window opens at 1.
    return !came || game->overTime < 2 ? 0 : engine::Component::kNoChange;
}
