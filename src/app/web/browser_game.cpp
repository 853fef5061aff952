#include "app/web/browser_game.h"

#include <emscripten.h>

#include <cstdio>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/session/element_dump.h"
#include "app/session/spoken_text.h"
#include "backend/web/browser_page.h"
#include "backend/web/indexed_db_storage.h"
#include "engine/core/element.h"
#include "engine/platform/device.h"
#include "engine/render/draw_builder.h"
#include "engine/store/settings_store.h"
#include "engine/ui/focus.h"
#include "game/texts/text_table.h"
#include "scene/art.h"

namespace app {

namespace {

void showError(std::string_view text) {
    std::fprintf(stderr, "lexifuse: error: %.*s\n", static_cast<int>(text.size()), text.data());
}

backend::BrowserDevice::Options browserDevice(const CommandLine& line) {
    const engine::DesktopDevice::Options desktop = desktopDeviceFor(line, Environment::current());
    return {.language = desktop.language.value_or(Environment::current().language),
            .startEpoch = desktop.startEpoch,
            .vibrates = !line.mute};
}

}  // namespace

BrowserGame::BrowserGame(const CommandLine& line)
    : relay_(showError),
      device_(browserDevice(line)),
      audio_(line.mute),
      sponsor_(line.ads == AdsMode::Demo),
      gameService_(!line.signedOut) {
    CommandLine browserLine = line;
    browserLine.dataDir = kStoreFolder;
    // The store lives in the page's IndexedDB, not in a folder.
    SessionOptions options =
        sessionOptionsFor(browserLine, Environment::current(), relay_,
                          [](const std::filesystem::path&, engine::Log& log, std::int64_t now) {
                              return engine::SettingsStore::openPage(
                                  std::make_unique<backend::browser::IndexedDbStorage>(), log, now);
                          });
    // The page asks for the trace (window.lexifuse.trace()); it is kept in memory.
    options.keepTrace = true;
    // The QR code and the share lead to the page itself, wherever it is served from.
    if (std::string address = backend::browser::pageAddress(); engine::isOpenableUrl(address)) {
        options.sceneOptions.downloadUrl = std::move(address);
    }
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
    backend::BrowserScreen& screen = *this;
    loop_ = std::make_unique<backend::BrowserLoop>(*session_, screen, &sponsor_);
    // The set-up's own writes (a first start, repairs) are kept at once.
    session_->commitStore();
    if (session_->takeStoreWrites()) backend::browser::flushStore();
    input_.setGame(session_.get());
    input_.setPanel(&sponsor_);
    input_.setFullScreenKey([this] { device_.setFullScreen(!device_.fullScreen()); });
    std::vector<engine::KeyboardFocus*> focus;
    session_->scene().root().getComponentsInChildren(focus, /*includeHidden=*/true);
    if (!focus.empty()) focus_ = focus.front();
}

BrowserGame::~BrowserGame() = default;

void BrowserGame::run(std::unique_ptr<BrowserGame> game) {
    // The page owns the game from here on: it lives as long as the page, its loop ticked by
    // the browser.
    game.release()->loop_->start();
}

void BrowserGame::compose(engine::DrawList& list) {
    engine::buildDrawList(session_->scene(), list);
    sponsor_.setLanguage(session_->language());
    if (const int panels = panelsOpen(); panels != panelsTold_) {
        panelsTold_ = panels;
        backend::browser::panelsOpen(panels);
    }
    showSemantics();
    if (!sponsor_.isOpen()) return;
    sponsor_.appendTo(list);
    // The panel's one button wears the scene's focus ring while the keyboard is in use.
    if (input_.keyboardInUse()) {
        backend::appendOverlayFocusRing(
            sponsor_, [](engine::Vec2 box) { return scene::art::focusRing(box); }, overlayRing_,
            list);
    }
}

// What the frame shows, for the page's screen-reader nodes: the scene, or the sponsor panel
// over it while it is open.
void BrowserGame::showSemantics() {
    std::optional<OverlayView> panel;
    if (sponsor_.isOpen()) {
        const auto& words = backend::SponsorVideos::panelTexts(session_->language());
        panel = OverlayView{.id = "Sponsor",
                            .name = spoken::list({words.title, words.subtitle}, languageCode()),
                            .buttonName = std::string(
                                texts::text(texts::TextId::CloseButton, session_->language())),
                            .buttonCentre = sponsor_.focusCentre(),
                            .buttonSize = sponsor_.focusSize()};
    }
    if (screenReader_.update(session_->scene(), languageCode(), panel ? &*panel : nullptr))
        backend::browser::showSemantics(screenReader_.json());
}

// The frames a rest owes run before the input reaches the game, and the next animation frame
// runs the game again (a press takes the focus ring off the sponsor panel's button).
void BrowserGame::inputCame() {
    loop_->beforeInput(backend::browser::nowMilliseconds());
}

void BrowserGame::pointerDown(backend::PointerId pointer, engine::Vec2 canvasPoint) {
    inputCame();
    input_.pointerDown(pointer, canvasPoint);
}

void BrowserGame::pointerMove(backend::PointerId pointer, engine::Vec2 canvasPoint) {
    input_.pointerMove(pointer, canvasPoint);
}

void BrowserGame::pointerUp(backend::PointerId pointer, engine::Vec2 canvasPoint) {
    inputCame();
    input_.pointerUp(pointer, canvasPoint);
}

void BrowserGame::pointerCancel(backend::PointerId pointer) {
    input_.pointerCancel(pointer);
}

// Keys that are not the game's (Shift alone, the browser's shortcuts) wake nothing.
bool BrowserGame::keyDown(const backend::KeyEvent& event) {
    if (!backend::answerKey(event).ours) return false;
    inputCame();
    return input_.keyDown(event);
}

void BrowserGame::wake() {
    loop_->beforeInput(backend::browser::nowMilliseconds());
}

int BrowserGame::panelsOpen() const {
    const int scenePanels = focus_ ? focus_->closablePanelsShown() : 0;
    return scenePanels + (sponsor_.isOpen() ? 1 : 0);
}

// The sponsor panel is drawn over every panel of the scene, so it is the one on top when open.
void BrowserGame::back() {
    if (panelsOpen() == 0) return;
    // The page took one entry away: the next frame tells the count even when it did not
    // change (another panel came as this one went), so that the entries follow it again.
    panelsTold_ = -1;
    inputCame();
    if (sponsor_.isOpen()) {
        sponsor_.dismiss();
    } else {
        session_->key(engine::Key::Escape);
    }
}

void BrowserGame::storeKept(bool kept, std::string_view reason) {
    if (kept) {
        session_->store().reportKeptAgain();
    } else {
        session_->store().reportNotKept(reason);
    }
    wake();
}

// The page's visibility is the pause: it takes effect at once, and what the pause stored goes
// to IndexedDB at once too (a hidden page may be closed without another frame). While hidden
// the loop runs no frame (the page keeps its last picture); the resume counts the time away
// once, and the first frame after it counts from the resume.
void BrowserGame::pageHidden(bool hidden) {
    if (hidden == hidden_) return;
    hidden_ = hidden;
    const double now = backend::browser::nowMilliseconds();
    if (hidden) {
        loop_->beforeInput(now);  // the frames a rest owes, up to the pause
        session_->pause();
    } else {
        session_->resume();
        loop_->resumed(now);
    }
    if (session_->takeStoreWrites()) backend::browser::flushStore();
}

void BrowserGame::focusOn(std::string_view path) {
    engine::Element* element = session_->scene().find(path);
    if (!element) return;
    std::vector<engine::KeyboardFocus*> focus;
    session_->scene().root().getComponentsInChildren(focus);
    if (!focus.empty() && focus.front()->focusOn(*element)) wake();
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
