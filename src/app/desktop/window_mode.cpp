#include "app/desktop/window_mode.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "app/desktop/desktop_services.h"
#include "app/desktop/program_run.h"
#include "app/session/game_session.h"
#include "backend/sdl/window_backend.h"
#include "scene/art.h"

namespace app {

namespace {

std::unique_ptr<backend::Window> openWindow() {
    backend::WindowOptions options;
    options.renderer = backend::rendererChoiceFrom(std::getenv("LEXIFUSE_RENDERER"));
    options.onFontError = showWarning;
    std::string error;
    auto window = backend::Window::open(options, &error);
    if (!window) {
        showMessage("cannot open the game window (" + error +
                    "); to play without a display, run with --headless");
    }
    return window;
}

}  // namespace

int runWindow(const CommandLine& line) {
    // The window first: without a display there is nothing else to do.
    std::unique_ptr<backend::Window> window = openWindow();
    if (!window) return kExitInternalError;

    DesktopServices desktop(line);
    // The sound starts once the first frame is on screen (its first cue a few milliseconds
    // late): the audio driver and its libraries are not needed to show the board.
    window->setAfterFirstFrame([&desktop, &line] {
        desktop.mixer().start();
        if (!line.mute && !desktop.mixer().hasDevice()) {
            showMessage("sound is off: " + desktop.mixer().deviceError());
        }
    });
    engine::DesktopDevice& device = desktop.device();
    device.setFullScreenSwitch([&window](bool on) { return window->setFullScreen(on); });
    window->setFullScreenKey([&device] { device.setFullScreen(!device.fullScreen()); });
    ProgramRun run(line, ProgramRun::TraceFlush::EveryLine);
    if (!run.takeDataFolder()) return kExitInternalError;
    GameSession session(run.sessionOptions(), desktop.services());

    const engine::Language language = session.language();
    window->setLanguage(language);
    desktop.sponsor().setLanguage(language);
    window->setOverlay(&desktop.sponsor());
    window->setFocusRing([](engine::Vec2 box) { return scene::art::focusRing(box); });
    window->run(session);
    // The run is ending: the window leaves the screen at once, before the teardown that follows
    // (the screenshot, the scene's teardown and the store's last commit, the sound device).
    window->hide();

    // The last picture the window showed, or the scene as it is when it never showed one.
    return run.end(session, window->framesPresented() > 0 ? &window->lastShown() : nullptr);
}

}  // namespace app
