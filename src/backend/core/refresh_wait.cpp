/*
 * Turns the pacer's rest into the loop's next wait, with a pause overriding whatever the pacer
 * plans.
 */
#include "backend/core/refresh_wait.h"

#include <cmath>

namespace backend {

RefreshWait refreshWaitAfter(const FramePacer& pacer, double now, bool paused) {
    if (paused) return {.kind = RefreshWait::Kind::Input};
    if (!pacer.resting()) return {};
    const double wakeAt = pacer.wakeAt();
    if (std::isinf(wakeAt)) return {.kind = RefreshWait::Kind::Input};
    const double timer = wakeAt - now - RefreshWait::kTimerLeadSeconds;
    // With 0.05 s or less left, a timer has no time to run, so refreshes carry on.
    if (timer <= 0) return {};
    return {.kind = RefreshWait::Kind::Timer, .seconds = timer};
}

}  // namespace backend
