// A device's wall clock, the same on every platform: the system clock, shifted so that it reads
// a given time at start (--now), or a virtual clock that starts there and moves only when told
// (headless runs).
#pragma once

#include <optional>

namespace engine {

class WallClock {
public:
    // `startEpoch`: what the clock reads now (seconds since 1970 UTC); nullopt: the system's
    // time. `virtualClock`: the clock stands still between advance() calls.
    explicit WallClock(std::optional<double> startEpoch = std::nullopt, bool virtualClock = false);

    // Seconds since 1970-01-01 00:00:00 UTC, with fraction.
    double utcNow() const;
    // Moves the clock by `seconds` (negative: back).
    void advance(double seconds) { offset_ += seconds; }

private:
    bool virtual_ = false;
    double start_ = 0;  // the virtual clock's start, or --now's difference from the system's
    double offset_ = 0;
};

// The system's wall clock, in seconds since 1970 UTC.
double systemSeconds();

}  // namespace engine
