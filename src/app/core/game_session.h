// GameSession: one running game — store, device, log, sound, the stand-in services and the
// scene — driven frame by frame by its owner: the headless runner, the window or a test. The
// window only draws it and turns input into taps.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "backend/headless/local_game_service.h"
#include "backend/headless/scripted_videos.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/scene.h"
#include "engine/platform/device.h"
#include "engine/store/settings_store.h"
#include "scene/scene_builder.h"

namespace app {

struct SessionOptions {
    std::uint64_t seed = 1;
    std::string language = "English";  // the device's system language
    double nowEpoch = 1'800'000'000;   // the virtual wall clock's start
    // Stored values the in-memory store starts with (ignored when `store` is given).
    std::map<std::string, std::int32_t> stored;
    // A store to run on (for runs on disk); null: an in-memory store with `stored`.
    std::unique_ptr<engine::SettingsStore> store;
    // Opens the store on the session's debug log (runs on disk; used when `store` is null), so
    // that the store's error lines reach the log and the trace from the first one on.
    std::function<std::unique_ptr<engine::SettingsStore>(engine::Log&)> openStore;
    // Hears every trace line from the very first (the set-up's writes happen while the session
    // is being built); the same as setTraceListener() afterwards.
    std::function<void(const std::string&)> traceListener;
    scene::SceneOptions sceneOptions;
    // Extra sound sink (the desktop mixer); cues are always recorded in the trace.
    engine::AudioSink* audioOut = nullptr;
    bool firstVideoReady = false;
    bool secondVideoLoads = false;
    // Video services that take the place of the scripted ones (the window's sponsor panels);
    // they must outlive the session. `pumpVideos` runs at the start of every frame, before the
    // scene, to deliver their results.
    engine::FirstVideoService* firstVideoService = nullptr;
    engine::SecondVideoService* secondVideoService = nullptr;
    std::function<void()> pumpVideos;
    bool signedIn = true;
    // Headless runs keep a virtual wall clock that moves with frame time; the window uses the
    // system clock (shifted to `nowEpoch` only when `nowGiven`).
    bool virtualClock = true;
    bool nowGiven = true;
    // Keep the trace lines in memory (tests read them); long command-line runs turn it off.
    bool keepTrace = true;
};

class GameSession {
public:
    static constexpr float kFrameTime = 1.0f / 30.0f;

    explicit GameSession(SessionOptions options = {});
    ~GameSession();

    // Runs `count` frames of 1/30 s, each followed by the store's commit.
    void frames(int count);
    // One frame of `seconds` (the window's real frame time), followed by the store's commit.
    void frame(float seconds);
    // Runs frames until `seconds` of frame time have passed.
    void wait(float seconds);
    // Queues a tap at the centre of the element at `path`; false when there is no such element.
    bool tap(std::string_view path);
    void tapCell(int index);
    void click(engine::Vec2 canvasPoint);  // a tap at canvas coordinates, delivered next frame
    void pause() { scene_->queuePause(true); }
    void resume() { scene_->queuePause(false); }
    void moveClock(double seconds) { device_->advance(seconds); }
    // The local game player's signed-in state (`signin yes|no`); kept for the game service.
    void setSignedIn(bool signedIn) { gameService_.setSignedIn(signedIn); }
    bool signedIn() const { return gameService_.isSignedIn(); }
    // Ends the run normally: the scene is torn down, then the store commits what the teardown
    // wrote. Nothing may run on the session afterwards; the destructor does this when needed.
    void close();

    engine::Scene& scene() { return *scene_; }
    engine::SettingsStore& store() { return *store_; }
    engine::DesktopDevice& device() { return *device_; }
    engine::Log& log() { return log_; }
    backend::ScriptedFirstVideo& firstVideo() { return firstVideo_; }
    backend::ScriptedSecondVideo& secondVideo() { return secondVideo_; }
    backend::LocalGameService& gameService() { return gameService_; }

    // Every event since the start, one line each: "cue NAME", "store KEY VALUE",
    // "log info TEXT", "log error TEXT", "url URL".
    const std::vector<std::string>& trace() const { return trace_; }
    // Lines of the trace that start with `prefix` (for example "cue ").
    std::vector<std::string> traceLines(std::string_view prefix) const;
    int count(std::string_view line) const;  // how often exactly `line` appears
    void clearTrace() { trace_.clear(); }
    // Called with each trace line as it happens (the --trace output).
    void setTraceListener(std::function<void(const std::string&)> listener);

private:
    class TraceAudio;
    void addTrace(std::string line);

    engine::Log log_;
    std::unique_ptr<engine::SettingsStore> store_;
    std::unique_ptr<engine::DesktopDevice> device_;
    std::unique_ptr<TraceAudio> audio_;
    backend::ScriptedFirstVideo firstVideo_;
    backend::ScriptedSecondVideo secondVideo_;
    backend::LocalGameService gameService_;
    std::unique_ptr<engine::Scene> scene_;
    std::vector<std::string> trace_;
    std::function<void(const std::string&)> traceListener_;
    std::function<void()> pumpVideos_;
    bool keepTrace_ = true;
    bool virtualClock_ = true;
};

}  // namespace app
