// How a loop that ticks on the display's refreshes (the page's requestAnimationFrame) waits
// after a tick: at the next refresh while frames are due, on a timer through a known rest, and
// for input alone through an endless rest or a pause, so that a page at rest asks the browser
// for nothing. The frame pacer's rules stay as they are; this only reads its plan.
#pragma once

#include "backend/core/frame_pacer.h"

namespace backend {

struct RefreshWait {
    enum class Kind {
        NextRefresh,  // ask for the next display refresh
        Timer,        // ask for none; after `seconds` ask for the next refresh
        Input,        // ask for none until input (or a change outside the game) wakes the loop
    };
    Kind kind = Kind::NextRefresh;
    double seconds = 0;

    // A known rest ends this long after the timer: the refreshes in between find the change
    // due (a timer is late by a few milliseconds and a refresh comes up to one period later).
    static constexpr double kTimerLeadSeconds = 0.05;
};

// After a tick at `now` (seconds on the pacer's clock); `paused`: the game takes no frames.
RefreshWait refreshWaitAfter(const FramePacer& pacer, double now, bool paused);

}  // namespace backend
