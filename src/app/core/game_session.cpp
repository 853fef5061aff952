/*
 * Wires the log, store, device, sound, video and game services to one scene and drives them frame
 * by frame. Log messages, store writes, opened URLs and sound cues all end up as lines of one
 * trace, which goes to a listener, is kept in memory, or both. Taps are only queued on the scene;
 * time moves on through frame(), which ends by committing the store. Once close() has destroyed
 * the scene, no more frames or taps may follow.
 */
#include "app/core/game_session.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/pointer.h"
#include "scene/service_panels_scene.h"

namespace app {

// Records every cue in the trace and passes it on to the real sound output, if any.
class GameSession::TraceAudio : public engine::AudioSink {
public:
    // The output is not owned and may be null; cues are then traced but not played.
    TraceAudio(GameSession& session, engine::AudioSink* out) : session_(session), out_(out) {}
    void play(const engine::AudioClipPtr& clip) override {
        session_.addTrace("cue " + clip->name);
        if (out_) out_->play(clip);
    }

private:
    GameSession& session_;
    engine::AudioSink* out_;
};

namespace {

// A ready store wins over an opener, and an opener over the stored values, which are used only to
// fill a store in memory.
std::unique_ptr<engine::SettingsStore> preparedStore(SessionOptions& options, engine::Log& log) {
    if (options.store) return std::move(options.store);
    if (options.openStore) return options.openStore(log);
    auto store = engine::SettingsStore::inMemory();
    for (const auto& [key, value] : options.stored)
        store->setInt(key, value);
    store->commit();
    return store;
}

}  // namespace

GameSession::GameSession(SessionOptions options) {
    traceListener_ = std::move(options.traceListener);
    keepTrace_ = options.keepTrace;
    // Added before the store is opened, so that messages logged while opening it reach the trace.
    // The callbacks here capture this, so the session must stay at its address.
    log_.addListener([this](engine::LogLevel level, std::string_view text) {
        addTrace(std::string(level == engine::LogLevel::Info ? "log info " : "log error ") +
                 std::string(text));
    });
    store_ = preparedStore(options, log_);
    // Set after the store is prepared, so the initial values leave no trace lines. A later write
    // of 4321 to "score" is traced as "store score 4321".
    store_->setWriteListener([this](std::string_view key, std::int32_t value) {
        addTrace("store " + std::string(key) + " " + std::to_string(value));
    });
    engine::DesktopDevice::Options deviceOptions;
    deviceOptions.language = options.language;
    if (options.nowGiven) deviceOptions.startEpoch = options.nowEpoch;
    deviceOptions.virtualClock = options.virtualClock;
    virtualClock_ = options.virtualClock;
    // The URL is only recorded, and the caller is told that it opened.
    deviceOptions.urlOpener = [this](std::string_view url) {
        addTrace("url " + std::string(url));
        return true;
    };
    device_ = std::make_unique<engine::DesktopDevice>(std::move(deviceOptions));
    audio_ = std::make_unique<TraceAudio>(*this, options.audioOut);
    firstVideo_.setReady(options.firstVideoReady);
    secondVideo_.setLoadsSucceed(options.secondVideoLoads);
    gameService_.setSignedIn(options.signedIn);

    engine::SceneServices services{log_, *store_, *device_, *audio_, options.seed};
    // A service passed in replaces the built-in one for the scene. frame() still pumps the
    // built-in ones; pumpVideos is the hook for pumping those passed in.
    services.firstVideo = options.firstVideoService ? options.firstVideoService : &firstVideo_;
    services.secondVideo = options.secondVideoService ? options.secondVideoService : &secondVideo_;
    pumpVideos_ = std::move(options.pumpVideos);
    services.gameService = &gameService_;
    scene_ = std::make_unique<engine::Scene>(services);
    scene::buildScene(*scene_, options.sceneOptions);
    // The game service's screens are panels of the scene.
    gameService_.setLeaderboardHook([this] { scene::openLeaderboardPanel(*scene_); });
    // Both hooks dereference scene_ when they run, so they may fire only while the scene exists.
    gameService_.setAchievementsHook([this] { scene::openAchievementsPanel(*scene_); });
}

GameSession::~GameSession() {
    close();
}

// May be called twice, as happens when the destructor follows an explicit close: resetting an
// empty pointer does nothing. Committing last includes whatever the teardown wrote.
void GameSession::close() {
    // The scene goes first: its teardown may still reach the services.
    scene_.reset();
    if (store_) store_->commit();
}

void GameSession::frames(int count) {
    for (int i = 0; i < count; ++i)
        frame(kFrameTime);
}

// The services are pumped before the tick, so what they deliver is there for the scene in the same
// frame. The commit comes last and takes in the writes of the whole frame.
void GameSession::frame(float seconds) {
    firstVideo_.pump();
    secondVideo_.pump();
    if (pumpVideos_) pumpVideos_();
    gameService_.pump();
    scene_->tick(seconds);
    // The headless wall clock moves with frame time.
    if (virtualClock_) device_->advance(seconds);
    store_->commit();
}

void GameSession::wait(float seconds) {
    // Rounds up to whole frames, at least one: 2.5 frames' worth of time runs 3. The small
    // subtraction absorbs float error, so a quotient of 3.00001 runs 3 frames and not 4.
    frames(std::max(1, static_cast<int>(std::ceil(seconds / kFrameTime - 1e-4f))));
}

// True means that the element was found and a tap queued at its position, not that anything has
// reacted yet.
bool GameSession::tap(std::string_view path) {
    engine::Element* element = scene_->find(path);
    if (!element) return false;
    const engine::Vec3 centre = element->worldPosition();
    scene_->queueTap(centre.xy());
    return true;
}

// Index 7 taps "Board/Cell7"; a cell that does not exist is silently ignored.
void GameSession::tapCell(int index) {
    tap("Board/Cell" + std::to_string(index));
}

void GameSession::click(engine::Vec2 canvasPoint) {
    scene_->queueTap(canvasPoint);
}

std::vector<std::string> GameSession::traceLines(std::string_view prefix) const {
    std::vector<std::string> lines;
    for (const auto& line : trace_) {
        if (line.starts_with(prefix)) lines.push_back(line);
    }
    return lines;
}

// Counts lines equal to the whole text, where traceLines() matches only the beginning. Both see
// nothing unless the trace is kept.
int GameSession::count(std::string_view line) const {
    return static_cast<int>(std::count(trace_.begin(), trace_.end(), line));
}

void GameSession::setTraceListener(std::function<void(const std::string&)> listener) {
    traceListener_ = std::move(listener);
}

void GameSession::addTrace(std::string line) {
    // The listener goes first because keeping the line moves it away.
    if (traceListener_) traceListener_(line);
    if (keepTrace_) trace_.push_back(std::move(line));
}

}  // namespace app
