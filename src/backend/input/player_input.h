// The player's input as every backend takes it: the platform hands over raw pointer presses,
// moves and releases (canvas points) and key presses (key_policy.h), and this decides the taps
// and keys and where they go. While the sponsor panel (a ScreenOverlay) is open it takes every
// tap, and its one button, the close button, is pressed by Escape, Return and Space; other
// keys do nothing meanwhile. F11 always works the full-screen switch the platform gives.
#pragma once

#include <functional>
#include <optional>
#include <utility>

#include "backend/input/key_policy.h"
#include "backend/input/tap_tracker.h"
#include "backend/running_game.h"
#include "backend/screen_overlay.h"
#include "engine/core/math.h"

namespace backend {

class PlayerInput {
public:
    // The game that hears taps and keys while no panel is open; null for none (then input
    // goes nowhere).
    void setGame(RunningGame* game) { game_ = game; }
    // The panel drawn over the game; null for none. Must outlive its use here.
    void setPanel(ScreenOverlay* panel) { panel_ = panel; }
    // What F11 does (the game's full-screen switch, so that its setting follows the key);
    // without one, F11 goes to the game as any key.
    void setFullScreenKey(std::function<void()> toggle) { fullScreenKey_ = std::move(toggle); }

    void pointerDown(PointerId pointer, std::optional<engine::Vec2> canvasPoint);
    void pointerMove(PointerId pointer, std::optional<engine::Vec2> canvasPoint);
    void pointerUp(PointerId pointer, std::optional<engine::Vec2> canvasPoint);
    void pointerCancel(PointerId pointer) { taps_.cancel(pointer); }
    // Whether the key is the game's (see KeyAnswer::ours).
    bool keyDown(const KeyEvent& event);

    // The last input was a key, not a pointer: the panel's button wears the focus ring.
    bool keyboardInUse() const { return keyboardInUse_; }

private:
    bool panelOpen() const { return panel_ && panel_->isOpen(); }
    void tap(engine::Vec2 canvasPoint);
    void key(engine::Key key);

    TapTracker taps_;
    RunningGame* game_ = nullptr;
    ScreenOverlay* panel_ = nullptr;
    std::function<void()> fullScreenKey_;
    bool keyboardInUse_ = false;
};

}  // namespace backend
