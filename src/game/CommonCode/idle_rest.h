// Resting while nobody plays: a looping animation that the scene opts in stops at the end of a
// cycle (its start pose) once it has looped for a while with no tap or key, and holds still
// until the next tap or key anywhere, so that a board left alone costs nothing to show. The loop
// itself, its end events and its enabled flag are unchanged: to every other component it is
// still running.
#pragma once

#include "engine/core/scene.h"

namespace CommonCode {

class IdleRest {
public:
    // How long a loop runs after the last tap before it rests at the end of its cycle.
    static constexpr float kSeconds = 8.0f;

    // At the start of each per-frame step: true while resting (the step then does nothing); a
    // tap or key since the last step ends the rest and starts the count again.
    bool holding(const engine::Scene& scene) {
        if (scene.inputsDelivered() != inputsSeen_) {
            inputsSeen_ = scene.inputsDelivered();
            restart();
        }
        return resting_;
    }
    void looped(float seconds) { looped_ += seconds; }
    // At the end of a cycle: whether to rest from now on.
    bool restsNow() {
        if (looped_ >= kSeconds) resting_ = true;
        return resting_;
    }
    void restart() {
        looped_ = 0;
        resting_ = false;
    }
    bool resting() const { return resting_; }

private:
    long inputsSeen_ = -1;
    float looped_ = 0;
    bool resting_ = false;
};

}  // namespace CommonCode
