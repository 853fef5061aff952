#include "backend/sdl/window_backend.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>
#include <utility>

#include "engine/core/scene.h"
#include "engine/render/draw_builder.h"

namespace backend {

namespace {

constexpr int kMinimumWidth = 270;
constexpr int kMinimumHeight = 480;

// The window's size: the one asked for, shrunk (keeping its shape) to fit the screen's usable
// area, so the whole canvas shows on a small laptop screen too.
void fitToScreen(int& width, int& height) {
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.h <= 0 || usable.w <= 0) return;
    const double room = std::min(usable.w * 0.95 / width, usable.h * 0.92 / height);
    if (room >= 1.0) return;
    width = std::max(kMinimumWidth, static_cast<int>(width * room));
    height = std::max(kMinimumHeight, static_cast<int>(height * room));
}

// The mouse among the pointers; SDL numbers fingers from 0 up.
constexpr PointerId kMousePointer = -1;

// SDL's drivers that show nothing; a window on them is no window to play in.
bool isInvisibleDriver(const char* driver) {
    const std::string_view name = driver ? driver : "";
    return name == "offscreen" || name == "dummy" || name == "evdev";
}

// How often the window pumps SDL's events while animating when the display has sent nothing.
constexpr double kPumpSeconds = 0.25;

double secondsNow() {
    static const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    return static_cast<double>(SDL_GetPerformanceCounter()) / frequency;
}

}  // namespace

bool displayNamed(const char* display, const char* waylandDisplay, const char* videoDriver) {
    auto given = [](const char* value) { return value != nullptr && *value != '\0'; };
    return given(display) || given(waylandDisplay) || given(videoDriver);
}

RendererChoice rendererChoiceFrom(const char* rendererVariable) {
    const std::string_view value = rendererVariable ? rendererVariable : "";
    return value == "accelerated" ? RendererChoice::Accelerated : RendererChoice::Software;
}

std::unique_ptr<Window> Window::open(const WindowOptions& options, std::string* error) {
    // Desktop manners: a puzzle neither blocks the screensaver nor turns off the compositor.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    SDL_SetHint(SDL_HINT_APP_NAME, options.title.c_str());
    // Touches are handled as touches; SDL's mouse copies of them would tap twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // The window's own pixels, never an OpenGL texture standing in for them: SDL would load
    // OpenGL for that (tens of megabytes) and gain nothing for a software picture.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");

    if (!displayNamed(std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"),
                      std::getenv("SDL_VIDEODRIVER"))) {
        // SDL would try Wayland (which complains on stderr) and then settle for an invisible
        // off-screen window.
        if (error) *error = "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
        return nullptr;
    }
    std::unique_ptr<Window> window(new Window());
    window->language_ = options.language;
    window->onFontError_ = options.onFontError;
    window->context_ = SdlContext::create(SDL_INIT_VIDEO, error);
    if (!window->context_) return nullptr;
    if (!std::getenv("SDL_VIDEODRIVER") && isInvisibleDriver(SDL_GetCurrentVideoDriver())) {
        if (error)
            *error = std::string("no display (only SDL's ") + SDL_GetCurrentVideoDriver() +
                     " video driver)";
        return nullptr;
    }

    int width = std::max(options.width, kMinimumWidth);
    int height = std::max(options.height, kMinimumHeight);
    fitToScreen(width, height);
    // A window made for OpenGL from the start: SDL would otherwise destroy and make it again
    // (mapped twice) when the accelerated renderer comes.
    const bool accelerated = options.renderer == RendererChoice::Accelerated;
    const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (accelerated) {
        window->window_.reset(SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                               SDL_WINDOWPOS_CENTERED, width, height,
                                               flags | SDL_WINDOW_OPENGL));
    }
    if (!window->window_) {
        window->window_.reset(SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                               SDL_WINDOWPOS_CENTERED, width, height, flags));
    }
    if (!window->window_) {
        if (error) *error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    SDL_SetWindowMinimumSize(window->window_.get(), kMinimumWidth, kMinimumHeight);
    window->windowId_ = SDL_GetWindowID(window->window_.get());
    window->displayWait_ = std::make_unique<DisplayWait>(window->window_.get());
    if (!window->createRenderer(options.renderer, error)) return nullptr;
    window->setFullScreenKey({});  // F11 switches the window until the game gives its switch
    return window;
}

Window::~Window() {
    // The canvas renderer and the kept picture go before the SDL renderer they draw with.
    canvas_.reset();
    picture_.reset();
    renderer_.reset();
}

bool Window::createRenderer(RendererChoice choice, std::string* error) {
    if (choice == RendererChoice::Accelerated) {
        // No vsync: frames are paced by the loop, and most frames draw nothing.
        renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_ACCELERATED));
        if (renderer_) {
            software_ = false;
            canvas_ = std::make_unique<CanvasRenderer>(renderer_.get(), language_, fontErrorSink());
            picture_ = std::make_unique<KeptPicture>(renderer_.get());
            return true;
        }
    }
    // The software path draws straight into the window's own pixels.
    software_ = true;
    surfaceStale_ = true;
    return prepareSoftwareCanvas(error);
}

bool Window::prepareSoftwareCanvas(std::string* error) {
    if (!surfaceStale_ && canvas_) return true;
    canvas_.reset();
    renderer_.reset();
    windowSurface_ = SDL_GetWindowSurface(window_.get());
    if (!windowSurface_) {
        if (error) *error = std::string("cannot draw into the window: ") + SDL_GetError();
        return false;
    }
    renderer_.reset(SDL_CreateSoftwareRenderer(windowSurface_));
    if (!renderer_) {
        if (error) *error = std::string("cannot make a software renderer: ") + SDL_GetError();
        return false;
    }
    // The fast shape filler needs 32-bit pixels; other surfaces use SDL's own drawing.
    SDL_Surface* direct = windowSurface_->format->BytesPerPixel == 4 ? windowSurface_ : nullptr;
    canvas_ = std::make_unique<CanvasRenderer>(renderer_.get(), language_, fontErrorSink(), direct);
    surfaceStale_ = false;
    return true;
}

ErrorSink Window::fontErrorSink() {
    // The canvas renderer is made again after a resize (software) and would repeat itself.
    return [this](std::string_view message) {
        if (!onFontError_) return;
        if (fontErrorsShown_.insert(std::string(message)).second) onFontError_(message);
    };
}

void Window::setLanguage(engine::Language language) {
    language_ = language;
    if (canvas_) canvas_->setLanguage(language);
    redrawNeeded_ = true;
}

WindowGeometry Window::geometry() const {
    WindowGeometry geometry;
    SDL_GetWindowSize(window_.get(), &geometry.windowWidth, &geometry.windowHeight);
    if (software_ && windowSurface_ && !surfaceStale_) {
        geometry.outputWidth = windowSurface_->w;
        geometry.outputHeight = windowSurface_->h;
    } else if (!software_ && renderer_) {
        SDL_GetRendererOutputSize(renderer_.get(), &geometry.outputWidth, &geometry.outputHeight);
    } else {
        SDL_GetWindowSizeInPixels(window_.get(), &geometry.outputWidth, &geometry.outputHeight);
    }
    return geometry;
}

void Window::run(RunningGame& game) {
    game_ = &game;
    quit_ = false;
    pacer_ = FramePacer();
    bool waited = false;
    while (!quit_) {
        if (game.paused()) {
            // No game time passes while paused: the window sleeps until something happens,
            // and the first frame after the resume counts from the resume.
            if (waitWhilePaused()) pacer_.restart(secondsNow());
            continue;
        }
        pacer_.setFrameRate(game.scene().clock().targetFrameRate());
        const double now = secondsNow();
        const FramePacer::Tick tick = pacer_.tick(now);
        runOwedFrames(tick.owedFrames);
        if (!tick.runFrame) {
            // Until the next frame is due, the rest ends or input comes (which runs the frames
            // the rest owes before it reaches the game).
            waitForEvents(pacer_.wakeAt() - now);
            waited = true;
            continue;
        }
        // The wait has just taken in what came; a loop that never waits (slow frames) still
        // reads its input before every frame.
        if (!waited) {
            SDL_Event event;
            while (!quit_ && SDL_PollEvent(&event))
                handle(event);
            if (quit_) break;
        }
        waited = false;
        runFrame(tick.frameSeconds);
        pacer_.planRest(secondsUntilNextChange());
    }
    game_ = nullptr;
}

void Window::runOwedFrames(long count) {
    // The frames of a rest, as they would have run; none of them shows anything new.
    const auto period = static_cast<float>(pacer_.period());
    for (long i = 0; i < count && !game_->paused(); ++i)
        game_->frame(period);
}

void Window::runOnce(RunningGame& game, float seconds) {
    game_ = &game;
    SDL_Event event;
    while (!quit_ && SDL_PollEvent(&event))
        handle(event);
    runFrame(seconds);
    game_ = nullptr;
}

double Window::secondsUntilNextChange() const {
    // A picture still to draw, or a panel on top, needs the next frame.
    if (redrawNeeded_ || (overlay_ && overlay_->isOpen()) || !game_) return 0;
    return game_->secondsUntilChange();
}

bool Window::waitForEvents(double seconds) {
    // Whole milliseconds, at least one; SDL waits for ever on -1.
    const int milliseconds =
        std::isinf(seconds) ? -1
                            : static_cast<int>(std::clamp(std::ceil(seconds * 1000.0), 1.0, 3.6e6));
    SDL_Event event;
    // What came during the frame first, then a sleep on the display until input comes (at once
    // when data is waiting on the connection). SDL's pump reads the connection until it would
    // block: it runs when the display has sent something, and a few times a second for what
    // SDL notices in it alone (a signal's quit event).
    const bool pumpDue = displayWait_->pending() || secondsNow() - lastPump_ >= kPumpSeconds;
    if (!pumpDue || !pollEvent(event)) {
        if (!displayWait_->sleep(milliseconds)) return false;
        if (!pollEvent(event)) return false;  // nothing for the game (the loop waits on)
    }
    bool woken = false;
    do {
        const bool motion = event.type == SDL_MOUSEMOTION || event.type == SDL_FINGERMOTION;
        if (!woken && !motion) {
            // The rest ends before the input reaches the game (a pause too is input here).
            runOwedFrames(pacer_.beforeInput(secondsNow()));
            woken = true;
        }
        handle(event);
    } while (!quit_ && SDL_PollEvent(&event));
    return woken || quit_;
}

bool Window::pollEvent(SDL_Event& event) {
    lastPump_ = secondsNow();
    return SDL_PollEvent(&event) != 0;
}

bool Window::waitWhilePaused() {
    SDL_Event event;
    if (SDL_WaitEvent(&event) == 0) return false;
    handle(event);
    while (!quit_ && SDL_PollEvent(&event))
        handle(event);
    if (quit_) return false;
    // The pause ends at once, before the taps that came with it reach the scene.
    if (tellPauseChange()) return true;
    // An uncovered or resized window shows the picture it had.
    if (redrawNeeded_) redraw();
    return false;
}

bool Window::tellPauseChange() {
    const std::optional<bool> paused = activity_.takeChange();
    if (!paused) return false;
    if (*paused) {
        game_->pause();
    } else {
        game_->resume();
    }
    return !*paused;
}

bool Window::handle(const SDL_Event& event) {
    input_.setGame(game_);
    switch (event.type) {
        case SDL_MOUSEMOTION:
            handleMouseMotion(event.motion);
            return false;
        case SDL_FINGERMOTION:
            handleFinger(event.tfinger);
            return false;
        case SDL_QUIT:
            quit_ = true;
            break;
        case SDL_WINDOWEVENT:
            if (event.window.windowID == windowId_) handleWindowEvent(event.window);
            break;
        case SDL_RENDER_TARGETS_RESET:
            redrawNeeded_ = true;
            break;
        case SDL_RENDER_DEVICE_RESET:
            // Every texture went with the device: the canvas renderer starts again.
            if (!software_ && renderer_) {
                canvas_ =
                    std::make_unique<CanvasRenderer>(renderer_.get(), language_, fontErrorSink());
                if (picture_) picture_->reset();
            }
            redrawNeeded_ = true;
            break;
        case SDL_KEYDOWN:
            handleKey(event.key);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            handleMouseButton(event.button);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
            handleFinger(event.tfinger);
            break;
        default:
            break;
    }
    return true;
}

void Window::handleWindowEvent(const SDL_WindowEvent& event) {
    activity_.apply(event.event);
    switch (event.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            surfaceStale_ = true;
            redrawNeeded_ = true;
            break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            redrawNeeded_ = true;
            break;
        case SDL_WINDOWEVENT_CLOSE:
            quit_ = true;
            break;
        default:
            break;
    }
}

void Window::handleKey(const SDL_KeyboardEvent& event) {
    const Uint16 mod = event.keysym.mod;
    if ((mod & KMOD_CTRL) && event.keysym.sym == SDLK_q) {
        quit_ = true;
        return;
    }
    input_.keyDown({.name = webKeyName(event.keysym.sym),
                    .shift = (mod & KMOD_SHIFT) != 0,
                    .command = (mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)) != 0,
                    .repeat = event.repeat != 0});
}

// The left button is the mouse's pointer; SDL's mouse copies of touches are left out (the
// fingers come as themselves).
void Window::handleMouseButton(const SDL_MouseButtonEvent& event) {
    if (event.button != SDL_BUTTON_LEFT || event.which == SDL_TOUCH_MOUSEID) return;
    const std::optional<engine::Vec2> canvasPoint =
        windowPointToCanvas({static_cast<float>(event.x), static_cast<float>(event.y)}, geometry());
    if (event.type == SDL_MOUSEBUTTONDOWN) {
        input_.pointerDown(kMousePointer, canvasPoint);
    } else {
        input_.pointerUp(kMousePointer, canvasPoint);
    }
}

void Window::handleMouseMotion(const SDL_MouseMotionEvent& event) {
    if (!(event.state & SDL_BUTTON_LMASK) || event.which == SDL_TOUCH_MOUSEID) return;
    input_.pointerMove(kMousePointer,
                       windowPointToCanvas(
                           {static_cast<float>(event.x), static_cast<float>(event.y)}, geometry()));
}

void Window::handleFinger(const SDL_TouchFingerEvent& event) {
    const std::optional<engine::Vec2> canvasPoint =
        touchPointToCanvas({event.x, event.y}, geometry());
    if (event.type == SDL_FINGERDOWN) {
        input_.pointerDown(event.fingerId, canvasPoint);
    } else if (event.type == SDL_FINGERMOTION) {
        input_.pointerMove(event.fingerId, canvasPoint);
    } else {
        input_.pointerUp(event.fingerId, canvasPoint);
    }
}

void Window::setFullScreenKey(std::function<void()> toggle) {
    if (!toggle) toggle = [this] { toggleFullScreen(); };
    input_.setFullScreenKey(std::move(toggle));
}

void Window::hide() {
    SDL_HideWindow(window_.get());
    SDL_PumpEvents();
}

void Window::toggleFullScreen() {
    const bool full = (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_.get(), full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    surfaceStale_ = true;
    redrawNeeded_ = true;
}

bool Window::setFullScreen(bool on) {
    if (!window_) return false;
    if (SDL_SetWindowFullscreen(window_.get(), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        return false;
    surfaceStale_ = true;
    redrawNeeded_ = true;
    return true;
}

void Window::runFrame(float seconds) {
    // A pause takes effect at once: this frame then steps nothing, and the loop waits.
    tellPauseChange();
    if (!game_->paused()) {
        if (overlay_) overlay_->advance(seconds);
        game_->frame(seconds);
        ++framesRun_;
    }
    redraw();
}

void Window::redraw() {
    // A minimised window shows nothing; it is drawn afresh when it comes back.
    if (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_MINIMIZED) {
        redrawNeeded_ = true;
        return;
    }
    compose(composing_);
    if (!redrawNeeded_ && framesPresented_ > 0 && canvas_) {
        // Compared command by command with the picture on screen. Unchanged, or moved by less
        // than can be seen: the picture stays, and the next frame is compared with it again.
        redrawBetween(shown_, composing_, canvas_->viewport(), textBounds(), redraw_);
        if (redraw_.nothing()) return;
    } else {
        redraw_.everything = true;
    }
    if (!present(composing_, redraw_)) return;  // tried again next frame
    // The list on screen is kept; the old one's storage is reused for the next frame.
    std::swap(composing_, shown_);
    if (afterFirstFrame_) std::exchange(afterFirstFrame_, nullptr)();
}

TextBounds Window::textBounds() {
    return [this](const engine::DrawText& text) { return pixelBox(canvas_->textBounds(text)); };
}

void Window::compose(engine::DrawList& list) {
    engine::buildDrawList(game_->scene(), list);
    if (!overlay_ || !overlay_->isOpen()) return;
    overlay_->appendTo(list);
    // The overlay's one button wears the scene's focus ring while the keyboard is in use.
    if (input_.keyboardInUse() && focusRing_)
        appendOverlayFocusRing(*overlay_, focusRing_, overlayRing_, list);
}

bool Window::present(const engine::DrawList& list, const Redraw& redraw) {
    if (software_) {
        if (!presentSoftware(list, redraw)) return false;
    } else {
        presentAccelerated(list, redraw);
    }
    redrawNeeded_ = false;
    ++framesPresented_;
    return true;
}

bool Window::presentSoftware(const engine::DrawList& list, const Redraw& redraw) {
    std::string error;
    if (!prepareSoftwareCanvas(&error)) return false;
    if (redraw.everything) {
        canvas_->draw(list);
        SDL_RenderFlush(renderer_.get());
        SDL_UpdateWindowSurface(window_.get());
        return true;
    }
    // Only the changed regions are painted right and sent to the screen; the window's pixels
    // elsewhere are left as they were on screen (an expose redraws everything).
    paintRegions(list, redraw);
    updatedRects_.clear();
    for (const PixelRect& region : redraw.regions)
        updatedRects_.push_back({region.x, region.y, region.w, region.h});
    SDL_RenderFlush(renderer_.get());
    SDL_UpdateWindowSurfaceRects(window_.get(), updatedRects_.data(),
                                 static_cast<int>(updatedRects_.size()));
    return true;
}

void Window::presentAccelerated(const engine::DrawList& list, const Redraw& redraw) {
    bool fresh = false;
    if (!picture_ || !picture_->bind(fresh)) {
        // No picture to keep: the output holds nothing between presents, so all of it.
        canvas_->draw(list);
        SDL_RenderPresent(renderer_.get());
        return;
    }
    if (fresh || redraw.everything) {
        canvas_->draw(list);
    } else {
        paintRegions(list, redraw);
    }
    picture_->present();
}

void Window::paintRegions(const engine::DrawList& list, const Redraw& redraw) {
    const Viewport viewport = canvas_->viewport();
    const TextBounds bounds = textBounds();
    for (const PixelRect& region : redraw.regions) {
        commandsTouching(list, region, viewport, touching_, bounds);
        canvas_->drawRegion(list, region, touching_);
    }
}

}  // namespace backend
