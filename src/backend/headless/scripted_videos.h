// Rewarded-video stand-ins whose answers are set by a script or a test (headless runs).
//
// Results and events are not delivered inside the game's calls: they wait for pump(), which
// the frame loop calls once per frame before the frame runs.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "backend/stand_ins/answer_queue.h"
#include "engine/platform/rewarded_video.h"

namespace backend {

// The first service: `ads first ready|none`, `ads first finish|skip|fail`.
class ScriptedFirstVideo : public engine::FirstVideoService {
public:
    void setReady(bool ready) { ready_ = ready; }
    void setNextResult(engine::VideoResult result) { nextResult_ = result; }
    bool isReady(std::string_view placement) override;
    // With a ready video the result is the one set by setNextResult (it stays until changed);
    // without one the video fails. Either way the callback runs once, at the next pump().
    void show(std::string_view placement,
              std::function<void(engine::VideoResult)> onResult) override;
    void pump();
    bool hasPending() const { return !pending_.empty(); }  // answers wait for the next pump
    int shownCount() const { return shown_; }              // videos actually played
    const std::string& lastPlacement() const { return lastPlacement_; }

private:
    bool ready_ = false;
    engine::VideoResult nextResult_ = engine::VideoResult::Finished;
    AnswerQueue pending_;
    int shown_ = 0;
    std::string lastPlacement_;
};

// The second service: `ads second loaded|none` sets whether loads succeed;
// `ads second reward|close|fail-load` sets how the next video ends (watched with its reward,
// closed early; it stays until changed) or makes the next load fail.
//
// A load is answered at the next pump(): loaded (isLoaded() turns true, then onLoaded) or
// onFailedToLoad("no fill"). A shown video is no longer loaded at once; at the next pump it
// plays onOpening, onStarted, onRewarded("coins", 1) unless it ends early, and onClosed. Both
// answers follow the settings in force at that pump, so a setting given before it also settles
// a load or a video that is already under way.
class ScriptedSecondVideo : public engine::SecondVideoService {
public:
    enum class Ending { Reward, Close };
    void setLoadsSucceed(bool succeed);
    void setNextEnding(Ending ending) { nextEnding_ = ending; }
    void failNextLoad() { failNextLoad_ = true; }

    void subscribe(engine::SecondVideoListener& listener) override;
    void unsubscribe(engine::SecondVideoListener& listener) override;
    void load(const engine::AdRequest& request, std::string_view adUnitId) override;
    bool isLoaded() const override { return loaded_; }
    void show() override;
    void pump();
    bool hasPending() const { return !pending_.empty(); }  // answers wait for the next pump

    int loadCount() const { return loads_; }
    int shownCount() const { return shown_; }
    bool loadOutstanding() const { return loadsOutstanding_ > 0; }
    int subscriberCount() const { return static_cast<int>(listeners_.size()); }
    const std::string& lastAdUnitId() const { return lastAdUnitId_; }
    int lastRequestId() const { return lastRequestId_; }

private:
    template <class Event>
    void emit(Event event);
    void settleLoad();

    std::vector<engine::SecondVideoListener*> listeners_;
    AnswerQueue pending_;
    bool loadsSucceed_ = false;
    bool failNextLoad_ = false;
    bool loaded_ = false;
    int loadsOutstanding_ = 0;
    Ending nextEnding_ = Ending::Reward;
    int loads_ = 0;
    int shown_ = 0;
    std::string lastAdUnitId_;
    int lastRequestId_ = 0;
};

}  // namespace backend
