// The window's input rules that need no window: which window events pause the game, where a
// pointer on the window lands on the canvas, and how SDL's keys are named. What counts as a tap
// and which keys the game answers are every backend's (backend/input).
#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/core/math.h"

namespace backend {

// Whether the player can see and use the window. The game is paused while the window is
// minimised or hidden, or while another window has the focus. The scene hears of a change once
// per frame, so that a flicker between two frames (X11 hides and shows a new window at once)
// neither pauses nor resumes the game.
class WindowActivity {
public:
    // Takes one SDL_WINDOWEVENT_* code; other codes change nothing.
    void apply(std::uint8_t windowEvent);
    bool paused() const { return minimised_ || !focused_; }
    // The pause state to tell the scene when it differs from the one told last (at first: not
    // paused), and nullopt otherwise. Called once per frame.
    std::optional<bool> takeChange();

private:
    bool minimised_ = false;
    bool focused_ = true;  // a new window is assumed to have the focus until told otherwise
    bool told_ = false;
};

// The window's size in window coordinates (mouse positions) and in output pixels; the two
// differ on HiDPI screens.
struct WindowGeometry {
    int windowWidth = 1;
    int windowHeight = 1;
    int outputWidth = 1;
    int outputHeight = 1;
};

// The canvas point under a mouse position (window coordinates), or nullopt when it lies on the
// bars around the canvas.
std::optional<engine::Vec2> windowPointToCanvas(engine::Vec2 windowPoint,
                                                const WindowGeometry& geometry);
// The same for a touch, whose position SDL gives as a fraction of the window (0..1).
std::optional<engine::Vec2> touchPointToCanvas(engine::Vec2 normalised,
                                               const WindowGeometry& geometry);

// The web's name of a key (KeyboardEvent.key: "ArrowLeft", "Enter", " ", "n", "F11", ...), which
// is how backend/input/key_policy.h takes keys; empty for keys without one here. Letters keep
// SDL's lower case: the policy reads Shift itself.
std::string_view webKeyName(SDL_Keycode key);

}  // namespace backend
