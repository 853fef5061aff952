// The window's input as the player gives it: SDL's mouse, finger and key events, posted to a
// window on SDL's dummy video driver, reach the running game as taps and keys by the rules every
// backend shares (backend/input), and the sponsor panel takes them while it is open.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "backend/sdl/window_backend.h"
#include "engine/core/scene.h"
#include "support/bare_scene.h"

namespace backend {
namespace {

using Heard = std::vector<std::string>;

// Rounding to whole units lets the cases compare plain text, so a tiny float error in mapping a
// window position to the canvas cannot change the result: 99.99 and 100.01 both read as 100.
std::string pointText(engine::Vec2 p) {
    return std::to_string(static_cast<int>(std::lround(p.x))) + "," +
           std::to_string(static_cast<int>(std::lround(p.y)));
}

// A running game with an empty scene that notes every tap and key.
class HeardGame : public RunningGame, support::BareServices {
public:
    // Bases are built before members and destroyed after them, so whatever BareServices holds is
    // there for the whole life of scene_.
    explicit HeardGame(Heard& heard) : heard_(heard), scene_(sceneServices(1)) {}
    void click(engine::Vec2 canvasPoint) override {
        heard_.push_back("tap " + pointText(canvasPoint));
    }
    void key(engine::Key key) override {
        heard_.push_back("key " + std::string(engine::nameOf(key)));
    }
    void pause() override {}
    void resume() override {}
    bool paused() const override { return false; }
    void frame(float) override {}
    double secondsUntilChange() const override { return 0; }
    engine::Scene& scene() override { return scene_; }

private:
    Heard& heard_;
    engine::Scene scene_;
};

// Writes to the same list as the game but with a "panel" prefix, so one list shows both who got an
// input and in what order.
class HeardPanel : public ScreenOverlay {
public:
    explicit HeardPanel(Heard& heard) : heard_(heard) {}
    // Set by the test before each case. Neither tap() nor dismiss() changes it, so the panel stays
    // open for a whole case; that is why three closing keys in one frame give three "panel close"
    // entries.
    bool open = false;
    bool isOpen() const override { return open; }
    void advance(float) override {}
    void tap(engine::Vec2 canvasPoint) override {
        heard_.push_back("panel tap " + pointText(canvasPoint));
    }
    void dismiss() override { heard_.push_back("panel close"); }
    void appendTo(engine::DrawList&) const override {}
    engine::Vec2 focusCentre() const override { return {}; }
    engine::Vec2 focusSize() const override { return {}; }

private:
    Heard& heard_;
};

// A window of 270 x 480 (its smallest, which fits any screen): one window unit is four canvas
// units, and the canvas centre is at (135, 240).
constexpr int kWidth = 270;
constexpr int kHeight = 480;

// SDL_Event is a union whose type tells the reader which member counts, so the type and the member
// filled in must match. Positions are in window units, not canvas units.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event event{};
    event.type = type;
    event.button.button = button;
    event.button.x = x;
    event.button.y = y;
    return event;
}

// The state mask marks the left button as held during the motion, which makes it a drag and not a
// hover.
SDL_Event mouseDrag(int x, int y) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.state = SDL_BUTTON_LMASK;
    event.motion.x = x;
    event.motion.y = y;
    return event;
}

// SDL gives touch positions as fractions of the window, unlike the mouse: x = 0.75 is 202.5 of 270
// window units, 67.5 right of the centre, so 270 on the canvas. The id keeps the presses of
// several fingers apart.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.fingerId = id;
    event.tfinger.x = x;
    event.tfinger.y = y;
    return event;
}

// A set repeat flag is how SDL reports a key that is still held down.
SDL_Event keyDown(SDL_Keycode sym, Uint16 mod = KMOD_NONE, bool repeat = false) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = sym;
    event.key.keysym.mod = mod;
    event.key.repeat = repeat ? 1 : 0;
    return event;
}

// The expected list is complete and in order; an empty one means that neither the game, the panel
// nor the full-screen callback may hear anything.
struct EventCase {
    std::string name;
    bool panelOpen;
    std::vector<SDL_Event> events;  // posted before one frame
    Heard heard;
};

class WindowEvents : public ::testing::Test {
protected:
    // The driver has to be chosen before the window is opened, because SDL reads the variable when
    // its video starts.
    void SetUp() override {
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        WindowOptions options;
        options.width = kWidth;
        options.height = kHeight;
        std::string error;
        window_ = Window::open(options, &error);
        // GTEST_SKIP returns from SetUp, so the calls below never meet a null window, and the test
        // body does not run.
        if (!window_) GTEST_SKIP() << "no window on SDL's dummy driver: " << error;
        window_->setOverlay(&panel_);
        window_->setFullScreenKey([this] { heard_.push_back("full screen"); });
    }

    // Posts all the events first and then runs a single frame, so that one frame has to handle the
    // whole sequence in order.
    Heard frameAfter(const std::vector<SDL_Event>& events) {
        // Copied because SDL_PushEvent takes a pointer to a non-const event.
        for (SDL_Event event : events)
            SDL_PushEvent(&event);
        window_->runOnce(game_, 1.0f / 30);
        // Hands over what was heard and leaves the list empty for the next case. The list object
        // itself stays, so the references in game_ and panel_ remain valid.
        return std::exchange(heard_, {});
    }

    // Declaration order matters: heard_ comes before the game and panel that refer to it, and
    // window_ comes last so that it is destroyed first, while the panel and the list its callback
    // writes to still exist.
    Heard heard_;
    HeardGame game_{heard_};
    HeardPanel panel_{heard_};
    std::unique_ptr<Window> window_;
};

TEST_F(WindowEvents, MouseFingersAndKeysReachTheGameOrTheOpenPanel) {
    // A tap is reported where it was pressed: the press at x = 160 gives (160 - 135) * 4 = 100,
    // while its release at 165 would give 120. All cases share one window, so each press needs its
    // release within the same case, or it would carry over into the next.
    const std::vector<EventCase> cases = {
        {"a click at the centre",
         false,
         {mouseButton(SDL_MOUSEBUTTONDOWN, 135, 240), mouseButton(SDL_MOUSEBUTTONUP, 136, 241)},
         {"tap 0,0"}},
        {"a click right of the centre, released nearby",
         false,
         {mouseButton(SDL_MOUSEBUTTONDOWN, 160, 240), mouseButton(SDL_MOUSEBUTTONUP, 165, 240)},
         {"tap 100,0"}},
        {"a drag that came back",
         false,
         {mouseButton(SDL_MOUSEBUTTONDOWN, 135, 240), mouseDrag(160, 240), mouseDrag(135, 240),
          mouseButton(SDL_MOUSEBUTTONUP, 135, 240)},
         {}},
        {"the right button",
         false,
         {mouseButton(SDL_MOUSEBUTTONDOWN, 135, 240, SDL_BUTTON_RIGHT),
          mouseButton(SDL_MOUSEBUTTONUP, 135, 240, SDL_BUTTON_RIGHT)},
         {}},
        {"two fingers tapping in turn",
         false,
         {finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f), finger(SDL_FINGERDOWN, 2, 0.75f, 0.5f),
          finger(SDL_FINGERUP, 1, 0.5f, 0.5f), finger(SDL_FINGERUP, 2, 0.75f, 0.5f)},
         {"tap 0,0", "tap 270,0"}},
        {"a swipe",
         false,
         {finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f), finger(SDL_FINGERMOTION, 1, 0.5f, 0.8f),
          finger(SDL_FINGERUP, 1, 0.5f, 0.8f)},
         {}},
        {"keys in order, a held Tab once, a held arrow again",
         false,
         {keyDown(SDLK_TAB), keyDown(SDLK_TAB, KMOD_NONE, true), keyDown(SDLK_TAB, KMOD_LSHIFT),
          keyDown(SDLK_DOWN), keyDown(SDLK_DOWN, KMOD_NONE, true), keyDown(SDLK_KP_ENTER),
          keyDown(SDLK_SPACE), keyDown(SDLK_n, KMOD_LSHIFT), keyDown(SDLK_ESCAPE)},
         {"key Tab", "key Shift+Tab", "key Down", "key Down", "key Return", "key space", "key n",
          "key Escape"}},
        {"shortcuts and other keys", false, {keyDown(SDLK_n, KMOD_LCTRL), keyDown(SDLK_a)}, {}},
        {"F11", false, {keyDown(SDLK_F11)}, {"full screen"}},
        {"the panel takes the taps",
         true,
         {mouseButton(SDL_MOUSEBUTTONDOWN, 160, 240), mouseButton(SDL_MOUSEBUTTONUP, 160, 240),
          finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f), finger(SDL_FINGERUP, 1, 0.5f, 0.5f)},
         {"panel tap 100,0", "panel tap 0,0"}},
        {"the panel's button answers Escape, Return and Space; F11 still switches",
         true,
         {keyDown(SDLK_TAB), keyDown(SDLK_ESCAPE), keyDown(SDLK_RETURN), keyDown(SDLK_SPACE),
          keyDown(SDLK_F11)},
         {"panel close", "panel close", "panel close", "full screen"}},
    };
    for (const EventCase& c : cases) {
        SCOPED_TRACE(c.name);
        panel_.open = c.panelOpen;
        // Compares whole lists, so an extra, missing or misplaced entry fails too; the remaining
        // cases still run after a failure.
        EXPECT_EQ(frameAfter(c.events), c.heard);
    }
}

}  // namespace
}  // namespace backend
