#include "app/web/browser_game.h"

#include <emscripten.h>

#include <cstdio>
#include <limits>
#include <utility>

#include "app/session/element_dump.h"
#include "backend/web/browser_page.h"
#include "engine/core/element.h"
#include "engine/render/draw_builder.h"
#include "engine/ui/keys.h"
#include "scene/art.h"

namespace app {

namespace {

void showError(std::string_view text) {
    std::fprintf(stderr, "lexifuse: error: %.*s\n", static_cast<int>(text.size()), text.data());
}

engine::DesktopDevice::Options browserDevice(const CommandLine& line) {
    engine::DesktopDevice::Options device = desktopDeviceFor(line, Environment::current());
    device.urlOpener = [](std::string_view url) { return backend::browser::openInNewTab(url); };
    return device;
}

}  // namespace

BrowserGame::BrowserGame(const CommandLine& line)
    : relay_(showError),
      device_(browserDevice(line)),
      audio_(line.mute),
      sponsor_(line.ads == AdsMode::Demo),
      gameService_(!line.signedOut),
      loop_({[this](float seconds) { frame(seconds); },
             [this](engine::DrawList& list) { compose(list); },
             [this] { return static_cast<int>(session_->language()); },
             [this] { return session_->takeStoreWrites(); },
             [this] { return secondsUntilChange(); }}) {
    CommandLine browserLine = line;
    browserLine.dataDir = kStoreFolder;
    SessionOptions options = sessionOptionsFor(browserLine, Environment::current(), relay_);
    // The page asks for the trace (window.lexifuse.trace()); it is kept in memory.
    options.keepTrace = true;
    SessionServices services{.device = device_,
                             .audio = &audio_,
                             .firstVideo = sponsor_.first(),
                             .secondVideo = sponsor_.second(),
                             .gameService = gameService_,
                             .pump =
                                 [this] {
                                     sponsor_.pump();
                                     gameService_.pump();
                                 },
                             .secondsUntilDue =
                                 [this] {
                                     const bool waiting =
                                         sponsor_.hasPending() || gameService_.hasPending();
                                     return waiting ? 0.0 : std::numeric_limits<double>::infinity();
                                 }};
    session_ = std::make_unique<GameSession>(std::move(options), services);
    // The set-up's own writes (a first start, repairs) are kept at once.
    session_->commitStore();
    if (session_->takeStoreWrites()) backend::browser::flushStore();
}

BrowserGame::~BrowserGame() = default;

void BrowserGame::run(std::unique_ptr<BrowserGame> game) {
    // The page owns the game from here on: the frame loop never returns.
    game.release()->loop_.start();
}

// While the page is hidden the session is paused and no game time passes: the frame is not
// run at all (the page keeps its last picture). The resume counts the time away once.
void BrowserGame::frame(float seconds) {
    if (hidden_) return;
    sponsor_.setLanguage(session_->language());
    sponsor_.advance(seconds);
    session_->frame(seconds);
}

// Nothing changes while the page is hidden; the sponsor panel counts down in every frame.
double BrowserGame::secondsUntilChange() const {
    if (hidden_) return std::numeric_limits<double>::infinity();
    if (sponsor_.isOpen()) return 0;
    return session_->secondsUntilChange();
}

void BrowserGame::compose(engine::DrawList& list) {
    engine::buildDrawList(session_->scene(), list);
    if (!sponsor_.isOpen()) return;
    sponsor_.appendTo(list);
    // The panel's one button wears the scene's focus ring while the keyboard is in use.
    if (keyboardInUse_) {
        backend::appendOverlayFocusRing(
            sponsor_, [](engine::Vec2 box) { return scene::art::focusRing(box); }, overlayRing_,
            list);
    }
}

void BrowserGame::tap(engine::Vec2 canvasPoint) {
    loop_.beforeInput(backend::browser::nowMilliseconds());
    keyboardInUse_ = false;
    if (sponsor_.isOpen()) {
        sponsor_.tap(canvasPoint);
        return;
    }
    session_->click(canvasPoint);
}

// Keys go to the scene's keyboard focus as on the desktop, except while the sponsor panel is
// open: its one button, the close button, is pressed by Escape, Return and Space, and F11
// still works the full-screen switch (the settings row shows it once the panel is gone).
void BrowserGame::key(std::string_view name) {
    const std::optional<engine::Key> pressed = engine::keyNamed(name);
    if (!pressed) return;
    loop_.beforeInput(backend::browser::nowMilliseconds());
    keyboardInUse_ = true;
    if (sponsor_.isOpen()) {
        if (*pressed == engine::Key::Escape || *pressed == engine::Key::Return ||
            *pressed == engine::Key::Space) {
            sponsor_.dismiss();
        } else if (*pressed == engine::Key::F11) {
            device_.setFullScreen(!device_.fullScreen());
        }
        return;
    }
    session_->key(*pressed);
}

void BrowserGame::wake() {
    loop_.beforeInput(backend::browser::nowMilliseconds());
}

// The page's visibility is the pause: it takes effect at once, and what the pause stored goes
// to IndexedDB at once too (a hidden page may be closed without another frame).
void BrowserGame::pageHidden(bool hidden) {
    if (hidden == hidden_) return;
    hidden_ = hidden;
    if (hidden) {
        session_->pause();
    } else {
        session_->resume();
        loop_.restartClock();
    }
    if (session_->takeStoreWrites()) backend::browser::flushStore();
}

std::string BrowserGame::dump(std::string_view path) {
    const engine::Element* top =
        path.empty() ? &session_->scene().root() : session_->scene().find(path);
    if (!top) return {};
    return dumpElementsText(*top);
}

std::string BrowserGame::storedJson() const {
    std::string json = "{";
    for (const auto& [key, value] : session_->store().values()) {
        if (json.size() > 1) json += ',';
        json += jsonString(key) + ':' + std::to_string(value);
    }
    return json + '}';
}

std::string BrowserGame::traceJson() const {
    std::string json = "[";
    for (const std::string& line : session_->trace()) {
        if (json.size() > 1) json += ',';
        json += jsonString(line);
    }
    return json + ']';
}

}  // namespace app
