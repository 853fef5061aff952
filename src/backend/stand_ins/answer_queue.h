// The stand-in services never answer inside the caller's call: their answers wait in a queue
// that the frame loop pumps once per frame, before the frame runs.
#pragma once

#include <deque>
#include <functional>

namespace backend {

using AnswerQueue = std::deque<std::function<void()>>;

// Runs the answers queued before this call; answers queued while they run (a handler that asks
// again) wait for the next pump, as they would on a real service.
inline void runQueued(AnswerQueue& pending) {
    if (pending.empty()) return;  // the common case: no allocation per frame
    AnswerQueue due;
    due.swap(pending);
    for (auto& answer : due)
        answer();
}

}  // namespace backend
