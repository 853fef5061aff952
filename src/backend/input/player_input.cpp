/*
 * Pointer events pass through the tap tracker and key events through answerKey(). What comes out
 * as a tap or a key goes to the open panel or to the game, never to both.
 */
#include "backend/input/player_input.h"

namespace backend {

void PlayerInput::pointerDown(PointerId pointer, std::optional<engine::Vec2> canvasPoint) {
    // Cleared by the press itself, even one that lands off the canvas or ends as a drag.
    keyboardInUse_ = false;
    taps_.press(pointer, canvasPoint);
}

void PlayerInput::pointerMove(PointerId pointer, std::optional<engine::Vec2> canvasPoint) {
    taps_.move(pointer, canvasPoint);
}

void PlayerInput::pointerUp(PointerId pointer, std::optional<engine::Vec2> canvasPoint) {
    if (const std::optional<engine::Vec2> at = taps_.release(pointer, canvasPoint)) tap(*at);
}

bool PlayerInput::keyDown(const KeyEvent& event) {
    const KeyAnswer answer = answerKey(event);
    if (answer.press) key(*answer.press);
    return answer.ours;
}

void PlayerInput::tap(engine::Vec2 canvasPoint) {
    if (panelOpen()) {
        panel_->tap(canvasPoint);
    } else if (game_) {
        game_->click(canvasPoint);
    }
}

void PlayerInput::key(engine::Key key) {
    // A press the policy does not answer, or a silent repeat, never gets here and leaves the flag
    // as it was.
    keyboardInUse_ = true;
    if (key == engine::Key::F11 && fullScreenKey_) {
        fullScreenKey_();
        return;
    }
    if (panelOpen()) {
        if (key == engine::Key::Escape || key == engine::Key::Return || key == engine::Key::Space)
            panel_->dismiss();
        return;
    }
    if (game_) game_->key(key);
}

}  // namespace backend
