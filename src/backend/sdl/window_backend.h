// The desktop window: an SDL2 window showing the 1080 x 1920 canvas letterboxed at any size
// (HiDPI-aware), mouse, touch and keyboard turned into canvas taps, pause on minimise or focus
// loss, frames at the scene's target rate, and a redraw only when the picture changed.
//
// The window is one backend of backend/running_game.h. Its mouse, fingers and keys go to the
// input core every backend shares (backend/input/player_input.h), which decides the taps and
// keys: every tap goes to the running game's click() at a canvas point, so the window uses the
// same hit-testing as scripted runs, and keys go to key(): keyboard focus is the scene's, the
// same in every backend. F11 toggles full screen; Ctrl+Q quits.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "backend/canvas/redraw_region.h"
#include "backend/core/frame_pacer.h"
#include "backend/input/player_input.h"
#include "backend/render/fonts.h"
#include "backend/render/renderer.h"
#include "backend/render/sdl_context.h"
#include "backend/render/sdl_handles.h"
#include "backend/running_game.h"
#include "backend/screen_overlay.h"
#include "backend/sdl/display_wait.h"
#include "backend/sdl/kept_picture.h"
#include "backend/sdl/window_input.h"
#include "engine/render/draw_list.h"

namespace backend {

// Which renderer draws the window. Software, the default, draws into the window's own pixels
// and loads no OpenGL at all: a full board frame costs a few milliseconds and a change a few
// microseconds. Accelerated draws with SDL's accelerated renderer into a kept picture.
enum class RendererChoice { Software, Accelerated };

// Whether the environment names a display to open a window on: DISPLAY (X11), WAYLAND_DISPLAY,
// or a video driver chosen outright with SDL_VIDEODRIVER.
bool displayNamed(const char* display, const char* waylandDisplay, const char* videoDriver);

// The choice that LEXIFUSE_RENDERER's value names: Accelerated for "accelerated", Software for
// anything else or when it is unset.
RendererChoice rendererChoiceFrom(const char* rendererVariable);

struct WindowOptions {
    std::string title = "Lexifuse";
    int width = 540;  // window coordinates; shrunk to fit a smaller screen
    int height = 960;
    RendererChoice renderer = RendererChoice::Software;
    engine::Language language = engine::Language::English;
    ErrorSink onFontError;  // hears each distinct font problem once
};

class Window {
public:
    // Opens the window, mapped once, and its renderer (the accelerated one without vsync when
    // chosen and available, else software). Returns null and sets `error` when there is no
    // display or no renderer at all.
    static std::unique_ptr<Window> open(const WindowOptions& options, std::string* error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    void setLanguage(engine::Language language);
    // Takes the window off the screen at once (the program is ending).
    void hide();
    // Drawn over the game and given every tap while open; null for none. Must outlive run().
    void setOverlay(ScreenOverlay* overlay) {
        overlay_ = overlay;
        input_.setPanel(overlay);
    }
    // The look of the keyboard's focus ring for a box of the given size (the scene's), drawn on
    // the overlay's button while the keyboard is in use; none without it.
    void setFocusRing(FocusRingLook ring) { focusRing_ = std::move(ring); }
    // Called once, right after the first frame is on screen: for what the first frame does not
    // need (the sound device, for one).
    void setAfterFirstFrame(std::function<void()> then) { afterFirstFrame_ = std::move(then); }
    // Full screen on the desktop (on) or back to the window; false when SDL refuses.
    bool setFullScreen(bool on);
    // What F11 does (the game's full-screen switch, so that its setting follows the key);
    // without one it switches the window itself.
    void setFullScreenKey(std::function<void()> toggle);

    // Runs until the window is closed, Ctrl+Q is pressed or the process is asked to end
    // (SIGINT, SIGTERM). Each frame: the input that came, a pause or resume at once, the
    // overlay's time and the game's frame with the real frame time (not while paused), then a
    // redraw if the picture changed. The frame pacer (backend/core/frame_pacer.h) says when:
    // between frames the window sleeps on its display (display_wait.h) until the next frame is
    // due, the game's next change comes or input comes, and runs the frames a rest owes before
    // the input or the change. While the game is paused it steps nothing and sleeps until an event
    // comes.
    void run(RunningGame& game);

    // One frame as run() makes it, `seconds` long, after taking in the input that came (for
    // benchmarks and tests that drive the window frame by frame).
    void runOnce(RunningGame& game, float seconds);

    // The last picture on screen (the scene with the overlay).
    const engine::DrawList& lastShown() const { return shown_; }
    long framesRun() const { return framesRun_; }
    long framesPresented() const { return framesPresented_; }

private:
    struct WindowDeleter {
        void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
    };

    Window() = default;
    bool createRenderer(RendererChoice choice, std::string* error);
    bool prepareSoftwareCanvas(std::string* error);
    ErrorSink fontErrorSink();

    // Seconds until the next frame can differ from the last (see run()).
    double secondsUntilNextChange() const;
    // Sleeps until input that matters comes or `seconds` pass (infinity: until input); true when
    // input came. Input during a rest runs the frames the rest owes first.
    bool waitForEvents(double seconds);
    // SDL_PollEvent, noting when SDL last pumped.
    bool pollEvent(SDL_Event& event);
    // Runs `count` frames of one period for a rest, not drawn.
    void runOwedFrames(long count);
    // Sleeps until events come, handles them and tells the game of a pause change; true when
    // the game resumed.
    bool waitWhilePaused();
    // Tells the game of a change of the window's activity since the last time; true on a
    // resume.
    bool tellPauseChange();
    // Handles one event; true when it may change the game or the picture (a mouse move does not).
    bool handle(const SDL_Event& event);
    void handleWindowEvent(const SDL_WindowEvent& event);
    void handleKey(const SDL_KeyboardEvent& event);
    void handleMouseButton(const SDL_MouseButtonEvent& event);
    void handleMouseMotion(const SDL_MouseMotionEvent& event);
    void handleFinger(const SDL_TouchFingerEvent& event);
    void toggleFullScreen();

    void runFrame(float seconds);
    void redraw();  // when the picture changed
    void compose(engine::DrawList& list);
    // False when nothing could be drawn (tried again next frame).
    bool present(const engine::DrawList& list, const Redraw& redraw);
    bool presentSoftware(const engine::DrawList& list, const Redraw& redraw);
    void presentAccelerated(const engine::DrawList& list, const Redraw& redraw);
    // Paints the changed regions of `list` (every pixel inside them as a full redraw would).
    void paintRegions(const engine::DrawList& list, const Redraw& redraw);
    TextBounds textBounds();
    WindowGeometry geometry() const;

    std::unique_ptr<SdlContext> context_;
    std::unique_ptr<SDL_Window, WindowDeleter> window_;
    std::uint32_t windowId_ = 0;
    bool software_ = false;
    RendererPtr renderer_;  // the window's renderer, or the software one on its surface
    SDL_Surface* windowSurface_ = nullptr;  // software: owned by the window
    std::unique_ptr<CanvasRenderer> canvas_;
    std::unique_ptr<KeptPicture> picture_;  // accelerated: the picture between presents
    engine::Language language_ = engine::Language::English;
    ErrorSink onFontError_;
    std::set<std::string> fontErrorsShown_;

    RunningGame* game_ = nullptr;
    ScreenOverlay* overlay_ = nullptr;
    FocusRingLook focusRing_;
    engine::SpritePtr overlayRing_;
    PlayerInput input_;  // taps, keys and the panel's share of them, as every backend has them
    WindowActivity activity_;
    bool quit_ = false;
    FramePacer pacer_;
    std::unique_ptr<DisplayWait> displayWait_;  // how the window sleeps between frames
    double lastPump_ = 0;                       // SDL's last event pump, in secondsNow()

    engine::DrawList composing_;
    engine::DrawList shown_;
    Redraw redraw_;                      // what the frame redraws; its storage is reused
    std::vector<std::size_t> touching_;  // the commands that paint a changed region
    std::vector<SDL_Rect> updatedRects_;
    bool redrawNeeded_ = true;
    bool surfaceStale_ = true;
    long framesRun_ = 0;
    long framesPresented_ = 0;
    std::function<void()> afterFirstFrame_;
};

}  // namespace backend
