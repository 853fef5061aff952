// The game in the browser: the composition root of the page, as runWindow() is for the
// desktop. It makes the page's platform services (the system clock, new tabs for URLs, Web
// Audio, the sponsor panels, the local game service), runs the session on them and on the
// store kept in the browser, follows the backend shape of backend/running_game.h with the
// page's frame loop, and answers the page's questions (window.lexifuse).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "app/session/command_line.h"
#include "app/session/game_session.h"
#include "app/session/screen_reader.h"
#include "app/session/session_setup.h"
#include "backend/input/player_input.h"
#include "backend/stand_ins/sponsor_videos.h"
#include "backend/web/browser_device.h"
#include "backend/web/browser_loop.h"
#include "backend/web/web_audio.h"
#include "engine/ui/focus.h"

namespace app {

class BrowserGame final : private backend::BrowserScreen {
public:
    // The store's folder inside the page's file system; the page keeps it in IndexedDB.
    static constexpr const char* kStoreFolder = "/lexifuse";

    explicit BrowserGame(const CommandLine& line);
    ~BrowserGame() override;
    BrowserGame(const BrowserGame&) = delete;
    BrowserGame& operator=(const BrowserGame&) = delete;

    // Hands the game to the browser's frame loop; it lives as long as the page.
    static void run(std::unique_ptr<BrowserGame> game);

    // The page's events, in the order they happen: pointers by their pointerId at canvas
    // points, keys as KeyboardEvent names them (backend/input decides the taps and keys). F11
    // goes to the game's full-screen switch, as the settings row does. keyDown() answers
    // whether the key is the game's (the page then keeps the browser from using it).
    void pointerDown(backend::PointerId pointer, engine::Vec2 canvasPoint);
    void pointerMove(backend::PointerId pointer, engine::Vec2 canvasPoint);
    void pointerUp(backend::PointerId pointer, engine::Vec2 canvasPoint);
    void pointerCancel(backend::PointerId pointer);
    bool keyDown(const backend::KeyEvent& event);
    void pageHidden(bool hidden);
    // The browser's Back: closes the panel on top as Escape does (the sponsor panel, else the
    // scene's topmost panel that Escape closes); nothing on the bare board.
    void back();
    // Something the game reads in its frames changed outside it (the colour scheme, full
    // screen): the loop runs a frame even at rest.
    void wake();
    // The page's copy of the store to IndexedDB failed (`reason`, for the log) or landed again
    // after failing: the store's health follows, and the loop runs a frame to show it.
    void storeKept(bool kept, std::string_view reason);

    // The page's screen-reader node for the element at `path` took the page's focus: the
    // keyboard focus moves there too, when it can rest there.
    void focusOn(std::string_view path);

    // window.lexifuse: the dump lines of `path` (empty when there is no such element), the
    // stored values as last committed (a JSON object) and the trace lines (a JSON array).
    std::string dump(std::string_view path);
    std::string storedJson() const;
    std::string traceJson() const;
    // Keeps an answer for the page until the next one (the page copies it at once).
    const char* answer(std::string text) {
        answer_ = std::move(text);
        return answer_.c_str();
    }

private:
    // What the page shows and keeps beyond the session (backend::BrowserScreen).
    void compose(engine::DrawList& list) override;
    int languageCode() const override { return static_cast<int>(session_->language()); }
    bool takeStoreWrites() override { return session_->takeStoreWrites(); }
    void inputCame();
    // The panels Back would close, one by one: the page keeps one history entry for each.
    int panelsOpen() const;
    void showSemantics();

    // The page's platform services; they outlive the session.
    StoreLogRelay relay_;
    backend::BrowserDevice device_;
    backend::WebAudioSink audio_;
    backend::SponsorVideos sponsor_;
    backend::LocalGameService gameService_;
    std::unique_ptr<GameSession> session_;
    std::unique_ptr<backend::BrowserLoop> loop_;  // runs the session
    backend::PlayerInput input_;
    engine::SpritePtr overlayRing_;  // the focus ring on the sponsor panel's close button
    const engine::KeyboardFocus* focus_ = nullptr;  // the scene's, for its panels
    int panelsTold_ = 0;         // the panels the page last heard of (-1: tell at the next frame)
    ScreenReader screenReader_;  // the page's nodes for assistive technology
    bool hidden_ = false;
    std::string answer_;
};

}  // namespace app
