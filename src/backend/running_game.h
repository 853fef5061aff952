// The shape every backend follows: the headless runner, the desktop window and the browser page
// are the same loop over a RunningGame (app::GameSession), each with its platform's parts.
//
// A backend owns the platform and the loop; the running game owns the scene, the store and the
// trace. Filled in per platform:
//
//   1. Start. Make the platform's services and hand them to the session (app::SessionServices):
//      the device (system language, wall clock, local date, opening URLs), the sound out, the
//      two rewarded-video services, the game service, and a pump that delivers their answers.
//      They outlive the session. The session builds and starts the scene.
//   2. Loop, once per frame of the platform (a timer, requestAnimationFrame, a script's frames):
//      a. Input, in the order it happened. Taps go to click() at canvas coordinates (origin at
//         the canvas centre, y up), key presses to key(); they reach the scene in the next frame
//         that is stepped, in order. pause() and resume() take effect at once (minimised, hidden,
//         unfocused, the page's visibility), before any tap that came after them.
//      b. frame(seconds): `seconds` is the real time since the previous frame, or since the
//         resume when one came in between. While paused() no game time passes: frame() moves
//         only the wall clock, and a backend with a real clock need not call it at all (the
//         window waits for events instead). A gap of more than kLongestFrame seconds between
//         two frames (a suspended machine) counts as a pause from the previous frame to now.
//      c. Present: draw engine::buildDrawList(scene()) when the picture may have changed; a
//         backend may keep drawing while paused. The target frame rate is
//         scene().clock().targetFrameRate().
//      d. Rest: secondsUntilChange() tells when the game can next look, sound or store anything
//         different. Until then a backend may skip its frames (the window sleeps, the page
//         requests no animation frame) and wake only for input or at that time. The frames of a
//         finite rest are owed, however long it is: they run when it ends (or before input
//         that ends it early, a pause included), back to back with frame() of one period each,
//         and only the last is presented, so nothing the scene scheduled is skipped and no
//         frame after a rest is long enough to count as a pause. When it is infinite, no frame
//         is owed: the next frame after the wait counts one period.
//      The backends with a real clock (the window, the page) leave b and d to one frame pacer,
//      backend/core/frame_pacer.h; the headless runner steps frames of 1/30 s as its script
//      says and never rests.
//   3. End. A normal end tears the scene down and commits the store (app::ProgramRun::end
//      does it with the --screenshot and the exit status); a kill skips it.
#pragma once

#include "engine/core/math.h"
#include "engine/ui/keys.h"

namespace engine {
class Scene;
}

namespace backend {

class RunningGame {
public:
    virtual ~RunningGame() = default;

    // A frame longer than this is a pause from the previous frame to now (a gap the pacer did
    // not choose: after a rest it hands out the owed frames instead).
    static constexpr float kLongestFrame = 1.0f;

    // A tap at canvas coordinates, delivered in the next stepped frame.
    virtual void click(engine::Vec2 canvasPoint) = 0;
    // A key press as the platform names it (engine::keyNamed), delivered in the next stepped
    // frame in order with the taps; keyboard focus is the scene's own (engine/ui/focus.h).
    virtual void key(engine::Key key) = 0;
    // The application pause notifications.
    virtual void pause() = 0;
    virtual void resume() = 0;
    virtual bool paused() const = 0;
    // One frame of `seconds` real time (see above), followed by the store's commit.
    virtual void frame(float seconds) = 0;
    // Seconds of real time until the game can next change (0: the next frame may; infinity:
    // only input can change it, and always while paused). See 2d above.
    virtual double secondsUntilChange() const = 0;
    // The scene to draw.
    virtual engine::Scene& scene() = 0;
};

}  // namespace backend
