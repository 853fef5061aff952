#include "app/core/window_mode.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "app/core/game_session.h"
#include "app/core/key_targets.h"
#include "app/core/program_run.h"
#include "app/core/session_services.h"
#include "app/core/session_setup.h"
#include "backend/headless/local_game_service.h"
#include "backend/sdl/audio_mixer.h"
#include "backend/sdl/sponsor_videos.h"
#include "backend/sdl/window_backend.h"
#include "engine/platform/device.h"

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

// The desktop's services: the system clock, the sound device, the sponsor panels as videos and
// the local game service. They outlive the session, which plays and shows through them.
class DesktopServices {
public:
    explicit DesktopServices(const CommandLine& line)
        : device_(deviceFor(line)),
          mixer_(line.mute),
          sponsor_(line.ads == AdsMode::Demo),
          gameService_(!line.signedOut) {}

    SessionServices services() {
        return {.device = device_,
                .audio = &mixer_,
                .firstVideo = sponsor_.first(),
                .secondVideo = sponsor_.second(),
                .gameService = gameService_,
                .pump = [this] {
                    sponsor_.pump();
                    gameService_.pump();
                    mixer_.closeIdleDevice();
                }};
    }
    backend::SponsorVideos& sponsor() { return sponsor_; }

private:
    static engine::DesktopDevice::Options deviceFor(const CommandLine& line) {
        engine::DesktopDevice::Options options = desktopDeviceFor(line, Environment::current());
        options.urlOpener = [](std::string_view) { return true; };
        return options;
    }

    engine::DesktopDevice device_;
    backend::AudioMixer mixer_;
    backend::SponsorVideos sponsor_;
    backend::LocalGameService gameService_;
};

}  // namespace

int runWindow(const CommandLine& line) {
    // The window first: without a display there is nothing else to do.
    std::unique_ptr<backend::Window> window = openWindow();
    if (!window) return kExitInternalError;

    DesktopServices desktop(line);
    ProgramRun run(line, ProgramRun::TraceFlush::EveryLine);
    GameSession session(run.sessionOptions(), desktop.services());

    const engine::Language language = session.language();
    window->setLanguage(language);
    desktop.sponsor().setLanguage(language);
    window->setKeyTargets(keyTargetsFor(session.scene()));
    window->setOverlay(&desktop.sponsor());
    window->run(session);

    // The last picture the window showed, or the scene as it is when it never showed one.
    return run.end(session, window->framesPresented() > 0 ? &window->lastShown() : nullptr);
}

}  // namespace app
