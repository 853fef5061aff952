// GameSession: one running game — the store, the log, the trace and the scene on the platform
// services its owner gives it — driven frame by frame by that owner: the headless runner, the
// window, the browser page or a test (backend/running_game.h gives the shape they share).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/session/session_device.h"
#include "app/session/session_services.h"
#include "backend/headless/scripted_videos.h"
#include "backend/running_game.h"
#include "backend/stand_ins/local_game_service.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/scene.h"
#include "engine/platform/language.h"
#include "engine/store/settings_store.h"
#include "scene/scene_builder.h"

namespace app {

struct SessionOptions {
    std::uint64_t seed = 1;
    // The headless stand-ins' device: its system language and its virtual wall clock's start.
    std::string language = "English";
    double nowEpoch = 1'800'000'000;
    // The headless device's colour-scheme preference (the "system" theme follows it).
    engine::ColourPreference colourPreference = engine::ColourPreference::None;
    // Stored values the in-memory store starts with (ignored when `store` is given).
    std::map<std::string, std::int32_t> stored;
    // A store to run on (for runs on disk); null: an in-memory store with `stored`.
    std::unique_ptr<engine::SettingsStore> store;
    // Opens the store on the session's debug log (runs on disk; used when `store` is null), so
    // that the store's error lines reach the log and the trace from the first one on.
    std::function<std::unique_ptr<engine::SettingsStore>(engine::Log&)> openStore;
    // Hears every trace line from the very first (the set-up's writes happen while the session
    // is being built).
    std::function<void(const std::string&)> traceListener;
    scene::SceneOptions sceneOptions;
    // The headless stand-ins' first answers (HeadlessServices).
    bool firstVideoReady = false;
    bool secondVideoLoads = false;
    bool signedIn = true;
    // Keep the trace lines in memory (tests read them); long command-line runs turn it off.
    bool keepTrace = true;
};

class GameSession final : public backend::RunningGame {
public:
    static constexpr float kFrameTime = 1.0f / 30.0f;

    // A session on the headless stand-ins, made from `options`.
    explicit GameSession(SessionOptions options = {});
    // A session on the caller's services.
    GameSession(SessionOptions options, SessionServices services);
    ~GameSession() override;
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // Runs `count` frames of 1/30 s, each followed by the store's commit (see pause()).
    void frames(int count);
    // One frame of `seconds` (a backend's real frame time), followed by the store's commit.
    void frame(float seconds) override;
    // The soonest of the scene's next change (Scene::secondsUntilChange) and of the services'
    // (answers waiting for the pump, an idle sound device to close); infinity while paused.
    double secondsUntilChange() const override;
    // Runs frames until `seconds` of frame time have passed.
    void wait(float seconds);
    // Queues a tap at the centre of the element at `path`; false when there is no such element.
    bool tap(std::string_view path);
    void tapCell(int index);
    // A tap at canvas coordinates, delivered next frame.
    void click(engine::Vec2 canvasPoint) override;
    // A key press, delivered next frame (the keyboard focus and the keys' shortcuts hear it).
    void key(engine::Key key) override { scene_->queueKey(key); }
    // The pause notifications reach the scene at once (and their writes are committed). While
    // paused no game time passes: frames move only the wall clock, taps wait for the first
    // frame after the resume, and the resume adds the time away to the item cooldowns.
    void pause() override;
    void resume() override;
    bool paused() const override { return paused_; }
    void moveClock(double seconds) { device_->advance(seconds); }
    // The local game player's signed-in state (`signin yes|no`); kept for the game service.
    void setSignedIn(bool signedIn) { gameService_->setSignedIn(signedIn); }
    bool signedIn() const { return gameService_->isSignedIn(); }
    // Ends the run normally: the scene is torn down, then the store commits what the teardown
    // wrote. Nothing may run on the session afterwards; the destructor does this when needed.
    void close();

    // Commits the store's pending writes, as every frame does at its end.
    void commitStore() { storeWritten_ = store_->commit() || storeWritten_; }
    // Whether a commit wrote to the store's file since the last call (a backend that must
    // flush the file, the page's IndexedDB, asks after each frame and pause).
    bool takeStoreWrites() { return std::exchange(storeWritten_, false); }

    engine::Scene& scene() override { return *scene_; }
    engine::SettingsStore& store() { return *store_; }
    engine::Device& device() { return *device_; }
    engine::Log& log() { return log_; }
    backend::LocalGameService& gameService() { return *gameService_; }
    // The headless stand-ins; only for a session made on them (throws std::logic_error else).
    backend::ScriptedFirstVideo& firstVideo();
    backend::ScriptedSecondVideo& secondVideo();
    // The running game's language (its `lan`); English when the scene has no board controller.
    engine::Language language() const;

    // Every event since the start, one line each: "cue NAME", "store KEY VALUE",
    // "log info TEXT", "log error TEXT", "url URL", "share sheet|copy URL",
    // "vibrate merge|game-over".
    const std::vector<std::string>& trace() const { return trace_; }
    // Lines of the trace that start with `prefix` (for example "cue ").
    std::vector<std::string> traceLines(std::string_view prefix) const;
    int count(std::string_view line) const;  // how often exactly `line` appears
    void clearTrace() { trace_.clear(); }

private:
    class TraceAudio;
    void start(SessionOptions options, const SessionServices& services);
    void notifyPause(bool paused);
    // A frame of `seconds` after the last one, longer than kLongestFrame: a gap the frame
    // pacer did not choose (it hands out the frames of its own rests one period each), counted
    // as a pause from the gap's start (the last frame's end, or on a real clock `seconds` ago
    // if sooner) to now.
    void pauseOverGap(float seconds);
    void addTrace(std::string line);

    std::unique_ptr<HeadlessServices> standIns_;  // only for a session on the stand-ins
    engine::Log log_;
    std::unique_ptr<engine::SettingsStore> store_;
    std::unique_ptr<SessionDevice> device_;
    std::unique_ptr<TraceAudio> audio_;
    backend::LocalGameService* gameService_ = nullptr;
    std::function<void()> pump_;
    std::function<double()> servicesDue_;
    std::function<void(bool)> onPause_;
    std::unique_ptr<engine::Scene> scene_;
    std::vector<std::string> trace_;
    std::function<void(const std::string&)> traceListener_;
    bool keepTrace_ = true;
    bool clockFollowsFrames_ = true;
    bool paused_ = false;
    bool storeWritten_ = false;  // a commit wrote to the file since takeStoreWrites()
    double lastFrameEnd_ = 0;    // the wall clock when the last stepped frame ended
    double frameSeconds_ = 0;    // the frame time since the start: the store's retry clock
};

}  // namespace app
