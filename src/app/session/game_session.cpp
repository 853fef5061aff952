#include "app/session/game_session.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "game/board/game.h"
#include "game/screens/settings_panel.h"
#include "scene/service_panels_scene.h"

namespace app {

// Records every cue in the trace and passes it on to the real sound output, if any.
class GameSession::TraceAudio : public engine::AudioSink {
public:
    TraceAudio(GameSession& session, engine::AudioSink* out) : session_(session), out_(out) {}
    void play(const engine::AudioClipPtr& clip) override {
        session_.addTrace("cue " + clip->name);
        // The player's sound switch silences the clips, not the trace.
        if (out_ && SettingsPanel::soundOn(session_.store())) out_->play(clip);
    }

private:
    GameSession& session_;
    engine::AudioSink* out_;
};

namespace {

std::unique_ptr<engine::SettingsStore> preparedStore(SessionOptions& options, engine::Log& log) {
    if (options.store) return std::move(options.store);
    if (options.openStore) return options.openStore(log);
    auto store = engine::SettingsStore::inMemory(&log);
    for (const auto& [key, value] : options.stored)
        store->setInt(key, value);
    store->commit();
    return store;
}

}  // namespace

GameSession::GameSession(SessionOptions options)
    : standIns_(std::make_unique<HeadlessServices>(options)) {
    start(std::move(options), standIns_->services());
}

GameSession::GameSession(SessionOptions options, SessionServices services) {
    start(std::move(options), services);
}

void GameSession::start(SessionOptions options, const SessionServices& services) {
    traceListener_ = std::move(options.traceListener);
    keepTrace_ = options.keepTrace;
    log_.addListener([this](engine::LogLevel level, std::string_view text) {
        addTrace(std::string(level == engine::LogLevel::Info ? "log info " : "log error ") +
                 std::string(text));
    });
    store_ = preparedStore(options, log_);
    store_->setWriteListener([this](std::string_view key, std::int32_t value) {
        if (!traceListener_ && !keepTrace_) return;  // no line to build: a write allocates nothing
        addTrace("store " + std::string(key) + " " + std::to_string(value));
    });
    // A failing store retries after pauses of frame time.
    store_->setRetryClock([this] { return frameSeconds_; });
    device_ = std::make_unique<SessionDevice>(
        services.device,
        SessionDevice::Listeners{
            .onUrl = [this](std::string_view url) { addTrace("url " + std::string(url)); },
            .onShare = [this](std::string_view how) { addTrace("share " + std::string(how)); },
            .onVibrate =
                [this](engine::Vibration moment) {
                    addTrace(moment == engine::Vibration::Merge ? "vibrate merge"
                                                                : "vibrate game-over");
                    // The sound switch silences the vibrations too, not the trace.
                    return SettingsPanel::soundOn(*store_);
                }});
    clockFollowsFrames_ = services.clockFollowsFrames;
    audio_ = std::make_unique<TraceAudio>(*this, services.audio);
    gameService_ = &services.gameService;
    pump_ = services.pump;
    servicesDue_ = services.secondsUntilDue;
    onPause_ = services.onPause;

    engine::SceneServices sceneServices{log_, *store_, *device_, *audio_, options.seed};
    sceneServices.firstVideo = &services.firstVideo;
    sceneServices.secondVideo = &services.secondVideo;
    sceneServices.gameService = gameService_;
    scene_ = std::make_unique<engine::Scene>(sceneServices);
    scene::buildScene(*scene_, options.sceneOptions);
    lastFrameEnd_ = device_->utcNow();
    // The game service's screens are panels of the scene.
    gameService_->setLeaderboardHook([this] { scene::openLeaderboardPanel(*scene_); });
    gameService_->setAchievementsHook([this] { scene::openAchievementsPanel(*scene_); });
}

GameSession::~GameSession() {
    close();
}

void GameSession::close() {
    // The scene goes first: its teardown may still reach the services.
    scene_.reset();
    if (gameService_) {
        gameService_->setLeaderboardHook({});
        gameService_->setAchievementsHook({});
    }
    if (store_) store_->flush();
}

void GameSession::frames(int count) {
    for (int i = 0; i < count; ++i)
        frame(kFrameTime);
}

void GameSession::frame(float seconds) {
    frameSeconds_ += seconds;
    if (paused_) {
        // No game time passes; a headless wall clock still moves with the frame.
        if (clockFollowsFrames_) device_->advance(seconds);
        return;
    }
    if (seconds > kLongestFrame) {
        pauseOverGap(seconds);
        seconds = 0;
    }
    if (pump_) pump_();
    scene_->tick(seconds);
    // The headless wall clock moves with frame time.
    if (clockFollowsFrames_) device_->advance(seconds);
    commitStore();
    lastFrameEnd_ = device_->utcNow();
}

double GameSession::secondsUntilChange() const {
    constexpr double kNever = std::numeric_limits<double>::infinity();
    if (paused_) return kNever;
    // The scene counts game time, which runs at the clock's time scale.
    const double timeScale = scene_->clock().timeScale();
    const double inGame = scene_->secondsUntilChange();
    const double scene = inGame <= 0 ? 0 : timeScale > 0 ? inGame / timeScale : kNever;
    const double due = std::min(scene, store_->secondsUntilRetry());
    return servicesDue_ ? std::min(due, servicesDue_()) : due;
}

void GameSession::pauseOverGap(float seconds) {
    // The frame clock would count at most a third of a second of it: the rest (a suspended
    // machine, a stalled process) reaches the cooldowns as the time away of a pause. On a real
    // clock the gap ends now: the frames a rest owed, run just before this one at the end of
    // the gap, ended after it began.
    const double gapStart =
        clockFollowsFrames_ ? lastFrameEnd_ : std::min(lastFrameEnd_, device_->utcNow() - seconds);
    device_->holdAt(gapStart);
    scene_->notifyPause(true);
    device_->release();
    if (clockFollowsFrames_) device_->advance(seconds);
    scene_->notifyPause(false);
}

void GameSession::wait(float seconds) {
    frames(std::max(1, static_cast<int>(std::ceil(seconds / kFrameTime - 1e-4f))));
}

bool GameSession::tap(std::string_view path) {
    engine::Element* element = scene_->find(path);
    if (!element) return false;
    const engine::Vec3 centre = element->worldPosition();
    scene_->queueTap(centre.xy());
    return true;
}

void GameSession::tapCell(int index) {
    tap("Board/Cell" + std::to_string(index));
}

void GameSession::click(engine::Vec2 canvasPoint) {
    scene_->queueTap(canvasPoint);
}

void GameSession::pause() {
    notifyPause(true);
}

void GameSession::resume() {
    notifyPause(false);
}

void GameSession::notifyPause(bool paused) {
    paused_ = paused;
    scene_->notifyPause(paused);
    // A paused application may be ended without another frame.
    commitStore();
    if (onPause_) onPause_(paused);
}

backend::ScriptedFirstVideo& GameSession::firstVideo() {
    if (!standIns_) throw std::logic_error("the session runs on its owner's video services");
    return standIns_->firstVideo();
}

backend::ScriptedSecondVideo& GameSession::secondVideo() {
    if (!standIns_) throw std::logic_error("the session runs on its owner's video services");
    return standIns_->secondVideo();
}

engine::Language GameSession::language() const {
    return engine::languageOfCode(Game::_instance ? Game::_instance->lan : 0);
}

std::vector<std::string> GameSession::traceLines(std::string_view prefix) const {
    std::vector<std::string> lines;
    for (const auto& line : trace_) {
        if (line.starts_with(prefix)) lines.push_back(line);
    }
    return lines;
}

int GameSession::count(std::string_view line) const {
    return static_cast<int>(std::count(trace_.begin(), trace_.end(), line));
}

void GameSession::addTrace(std::string line) {
    if (traceListener_) traceListener_(line);
    if (keepTrace_) trace_.push_back(std::move(line));
}

}  // namespace app
