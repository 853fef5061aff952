/*
 * Reads the time as a stored start plus advance()'s offset, adding the running system clock unless
 * the clock is virtual.
 */
#include "engine/platform/wall_clock.h"

#include <chrono>

namespace engine {

double systemSeconds() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

WallClock::WallClock(std::optional<double> startEpoch, bool virtualClock) : virtual_(virtualClock) {
    if (virtual_) {
        start_ = startEpoch.value_or(systemSeconds());
    } else if (startEpoch) {
        // With startEpoch 1000 and the system at 5000, start_ is -4000, so utcNow() reads 1000 and
        // runs on.
        start_ = *startEpoch - systemSeconds();
    }
}

double WallClock::utcNow() const {
    if (virtual_) return start_ + offset_;
    return systemSeconds() + start_ + offset_;
}

}  // namespace engine
