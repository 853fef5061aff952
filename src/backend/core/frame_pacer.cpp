#include "backend/core/frame_pacer.h"

#include <algorithm>
#include <cmath>

namespace backend {

namespace {

// A rest shorter than this many periods is not worth it: the next frame is due anyway.
constexpr double kShortestRestPeriods = 1.5;

}  // namespace

void FramePacer::setFrameRate(int framesPerSecond) {
    period_ = 1.0 / std::clamp(framesPerSecond, 1, 240);
}

void FramePacer::restart(double now) {
    started_ = true;
    last_ = now;
    due_ = now;
    rest_ = Rest::None;
    restEnd_ = std::numeric_limits<double>::infinity();
}

FramePacer::Tick FramePacer::tick(double now) {
    if (!started_) restart(now - period_);
    Tick tick;
    switch (rest_) {
        case Rest::None:
            if (now < due_ - kEarlySeconds) return tick;
            break;
        case Rest::Endless:
            return tick;
        case Rest::Known:
            if (now < restEnd_ - kEarlySeconds) return tick;
            tick.owedFrames = endRest(now);
            break;
    }
    tick.runFrame = true;
    tick.frameSeconds = static_cast<float>(std::max(now - last_, 0.0));
    last_ = std::max(last_, now);
    // The frames keep their schedule through small delays; after a stall (a busy machine, a
    // dragged window) the schedule starts afresh rather than running the missed frames.
    due_ += period_;
    if (due_ <= now) due_ = now + period_;
    return tick;
}

void FramePacer::planRest(double secondsUntilChange) {
    if (!(secondsUntilChange >= kShortestRestPeriods * period_)) {
        rest_ = Rest::None;
    } else if (std::isinf(secondsUntilChange)) {
        rest_ = Rest::Endless;
        restEnd_ = std::numeric_limits<double>::infinity();
    } else {
        rest_ = Rest::Known;
        restEnd_ = last_ + secondsUntilChange;
    }
}

long FramePacer::beforeInput(double now) {
    if (!started_) return 0;
    if (rest_ == Rest::None) {
        // Input is answered at the next tick rather than at the next due time.
        due_ = std::min(due_, now);
        return 0;
    }
    return endRest(now);
}

double FramePacer::wakeAt() const {
    switch (rest_) {
        case Rest::None:
            return started_ ? due_ : 0;
        case Rest::Known:
            return restEnd_;
        case Rest::Endless:
            break;
    }
    return std::numeric_limits<double>::infinity();
}

long FramePacer::endRest(double now) {
    long owed = 0;
    if (rest_ == Rest::Known) {
        // Frames of one period up to the rest's end (or the input), leaving between half a
        // period and one and a half for the tick's own frame; the time after the rest's end is
        // the tick's frame's, a pause when it is long (the machine was suspended meanwhile).
        const double owedUntil = std::min(now, restEnd_);
        const double gap = owedUntil - last_;
        if (gap > kShortestRestPeriods * period_) {
            owed = static_cast<long>(std::floor((gap - 0.5 * period_) / period_));
            last_ += static_cast<double>(owed) * period_;
        }
    } else if (rest_ == Rest::Endless) {
        // Nothing could change meanwhile: the next frame counts one period.
        last_ = std::max(last_, now - period_);
    }
    rest_ = Rest::None;
    restEnd_ = std::numeric_limits<double>::infinity();
    due_ = now;
    return owed;
}

}  // namespace backend
