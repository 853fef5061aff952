#include "app/core/window_mode.h"

#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "app/core/game_session.h"
#include "app/core/key_targets.h"
#include "app/core/screen_language.h"
#include "app/core/session_setup.h"
#include "backend/render/screenshot.h"
#include "backend/sdl/audio_mixer.h"
#include "backend/sdl/sponsor_videos.h"
#include "backend/sdl/window_backend.h"
#include "engine/render/draw_builder.h"

namespace app {

namespace {

constexpr int kInternalError = 1;

void showMessage(std::string_view message) {
    std::cerr << "lexifuse: " << message << '\n';
}

void showWarning(std::string_view message) {
    showMessage("warning: " + std::string(message));
}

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

// The --screenshot file: the last picture the window showed, or the scene as it is when the
// window never showed one.
bool saveScreenshot(const backend::Window& window, GameSession& session, engine::Language language,
                    const std::filesystem::path& file) {
    engine::DrawList fresh;
    const engine::DrawList* list = &window.lastShown();
    if (window.framesPresented() == 0) {
        engine::buildDrawList(session.scene(), fresh);
        list = &fresh;
    }
    std::string error;
    if (!backend::writeScreenshot(*list, language, file, &error, showWarning)) {
        showMessage("cannot write screenshot " + file.string() + ": " + error);
        return false;
    }
    return true;
}

}  // namespace

int runWindow(const CommandLine& line) {
    // The window first: without a display there is nothing else to do.
    std::unique_ptr<backend::Window> window = openWindow();
    if (!window) return kInternalError;

    // Both outlive the session, which plays sounds and shows videos through them.
    backend::AudioMixer mixer(line.mute);
    backend::SponsorVideos sponsor(line.ads == AdsMode::Demo);

    StoreLogRelay relay([](std::string_view text) { showMessage("error: " + std::string(text)); });
    SessionOptions options = sessionOptionsFor(line, Environment::current(), relay);
    options.audioOut = &mixer;
    options.firstVideoService = &sponsor.first();
    options.secondVideoService = &sponsor.second();
    options.pumpVideos = [&sponsor] { sponsor.pump(); };
    if (line.trace) {
        // Flushed line by line: a window run is watched while it runs.
        options.traceListener = [](const std::string& traceLine) {
            std::cout << traceLine << std::endl;
        };
    }
    GameSession session(std::move(options));

    const engine::Language language = languageOfGame();
    window->setLanguage(language);
    sponsor.setLanguage(language);
    window->setKeyTargets(keyTargetsFor(session.scene()));
    window->setOverlay(&sponsor);
    window->run(session.scene(), [&session, &mixer](float seconds) {
        session.frame(seconds);
        mixer.closeIdleDevice();
    });

    const bool saved =
        !line.screenshot || saveScreenshot(*window, session, language, *line.screenshot);
    // A normal end: the scene is torn down and the store commits what the teardown wrote.
    session.close();
    std::cout.flush();
    return saved ? 0 : kInternalError;
}

}  // namespace app
