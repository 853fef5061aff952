/*
 * Keeps a list of the pointers now down, oldest first, and turns each press into at most one tap.
 * A press adds an entry, moves can only spoil it, and a release or cancel removes it.
 */
#include "backend/input/tap_tracker.h"

#include <algorithm>
#include <cmath>

namespace backend {

namespace {

bool withinTravel(engine::Vec2 from, std::optional<engine::Vec2> to) {
    if (!to) return false;
    const engine::Vec2 travel = *to - from;
    // The limit itself still taps: from (100, 100) to (124, 132) is hypot(24, 32) = 40.
    return std::hypot(travel.x, travel.y) <= TapTracker::kMaximumTravel;
}

}  // namespace

TapTracker::Press* TapTracker::find(PointerId pointer) {
    const auto found = std::find_if(presses_.begin(), presses_.end(),
                                    [pointer](const Press& p) { return p.pointer == pointer; });
    return found == presses_.end() ? nullptr : &*found;
}

void TapTracker::press(PointerId pointer, std::optional<engine::Vec2> canvasPoint) {
    // A second press without a release replaces the first, so a pointer has at most one entry.
    cancel(pointer);
    if (!canvasPoint) return;
    if (presses_.size() >= kMostPointers) presses_.erase(presses_.begin());
    presses_.push_back({pointer, *canvasPoint, false});
}

void TapTracker::move(PointerId pointer, std::optional<engine::Vec2> canvasPoint) {
    Press* press = find(pointer);
    // The mark stays: coming back to the start does not make it a tap again.
    if (press && !withinTravel(press->at, canvasPoint)) press->wandered = true;
}

std::optional<engine::Vec2> TapTracker::release(PointerId pointer,
                                                std::optional<engine::Vec2> canvasPoint) {
    const Press* press = find(pointer);
    if (!press) return std::nullopt;
    // Copied first, because cancel() erases the entry that `press` points to.
    const Press released = *press;
    cancel(pointer);
    if (released.wandered || !withinTravel(released.at, canvasPoint)) return std::nullopt;
    return released.at;
}

void TapTracker::cancel(PointerId pointer) {
    std::erase_if(presses_, [pointer](const Press& p) { return p.pointer == pointer; });
}

bool TapTracker::pressed(PointerId pointer) const {
    return std::any_of(presses_.begin(), presses_.end(),
                       [pointer](const Press& p) { return p.pointer == pointer; });
}

}  // namespace backend
