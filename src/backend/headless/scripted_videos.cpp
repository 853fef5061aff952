/*
 * Plays out two video services from preset settings, with results and events delivered by pump().
 * The first service fixes its result when show() is called, while the second reads its settings
 * when the queued step runs. The second reports to its subscribed listeners through emit().
 */
#include "backend/headless/scripted_videos.h"

#include <algorithm>
#include <utility>

namespace backend {

bool ScriptedFirstVideo::isReady(std::string_view /*placement*/) {
    return ready_;
}

void ScriptedFirstVideo::show(std::string_view placement,
                              std::function<void(engine::VideoResult)> onResult) {
    lastPlacement_ = std::string(placement);
    // The result callback is called exactly once, later: a show without a ready video fails.
    engine::VideoResult result = engine::VideoResult::Failed;
    // Decided now, so a later setReady() or setNextResult() affects only later shows.
    if (ready_) {
        ++shown_;
        result = nextResult_;
    }
    pending_.push_back([onResult = std::move(onResult), result] {
        if (onResult) onResult(result);
    });
}

void ScriptedFirstVideo::pump() {
    runQueued(pending_);
}

template <class Event>
void ScriptedSecondVideo::emit(Event event) {
    // A snapshot, so that a listener may unsubscribe while it is being told.
    const std::vector<engine::SecondVideoListener*> listeners = listeners_;
    // A listener unsubscribed midway still gets this event and is left out from the next emit()
    // on.
    for (auto* listener : listeners)
        event(*listener);
}

void ScriptedSecondVideo::setLoadsSucceed(bool succeed) {
    loadsSucceed_ = succeed;
}

void ScriptedSecondVideo::subscribe(engine::SecondVideoListener& listener) {
    listeners_.push_back(&listener);
}

void ScriptedSecondVideo::unsubscribe(engine::SecondVideoListener& listener) {
    // Removes every entry for this listener, so one call undoes repeated subscriptions; an unknown
    // listener changes nothing.
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), &listener),
                     listeners_.end());
}

void ScriptedSecondVideo::load(const engine::AdRequest& request, std::string_view adUnitId) {
    ++loads_;
    lastAdUnitId_ = std::string(adUnitId);
    lastRequestId_ = request.id;
    // A count, since loads can overlap: two calls make it 2, and it falls to 0 once both have
    // settled.
    ++loadsOutstanding_;
    pending_.push_back([this] { settleLoad(); });
}

void ScriptedSecondVideo::settleLoad() {
    --loadsOutstanding_;
    // failNextLoad_ is cleared only by a failing load, so with loads set to succeed, the first
    // fails and the second succeeds.
    if (loadsSucceed_ && !failNextLoad_) {
        // Set before the event, so a listener may call show() from onLoaded.
        loaded_ = true;
        emit([](engine::SecondVideoListener& listener) { listener.onLoaded(); });
        return;
    }
    failNextLoad_ = false;
    emit([](engine::SecondVideoListener& listener) { listener.onFailedToLoad("no fill"); });
}

void ScriptedSecondVideo::show() {
    if (!loaded_) return;
    // Cleared at once, so a second show() before the pump does nothing: one loaded video plays
    // once.
    loaded_ = false;
    ++shown_;
    pending_.push_back([this] {
        // Read once, before the events, so a listener that changes the ending meanwhile affects
        // only the next video.
        const bool rewarded = nextEnding_ == Ending::Reward;
        emit([](engine::SecondVideoListener& listener) { listener.onOpening(); });
        emit([](engine::SecondVideoListener& listener) { listener.onStarted(); });
        if (rewarded) {
            emit([](engine::SecondVideoListener& listener) { listener.onRewarded("coins", 1); });
        }
        emit([](engine::SecondVideoListener& listener) { listener.onClosed(); });
    });
}

void ScriptedSecondVideo::pump() {
    runQueued(pending_);
}

}  // namespace backend
