// What counts as a tap, for every backend: the window's mouse and fingers and the page's
// pointers are each followed from press to release, and a release whose pointer never
// travelled far from its press is one tap at the press position. A pointer that wandered
// further is a drag (a scroll, a pinch, a change of mind) and taps nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/math.h"

namespace backend {

// A pointer as the platform numbers it: the mouse, or one finger or pen on the screen.
using PointerId = std::int64_t;

class TapTracker {
public:
    // Canvas units a pointer may travel from its press and still tap.
    static constexpr float kMaximumTravel = 40.0f;
    // Pointers followed at once; a press beyond them forgets the oldest (a platform that lost
    // a release must not make the list grow).
    static constexpr std::size_t kMostPointers = 10;

    // Points are canvas points; nullopt is a point off the canvas (the bars around it). A press
    // off the canvas taps nothing, and a move off it makes the press a drag.
    void press(PointerId pointer, std::optional<engine::Vec2> canvasPoint);
    void move(PointerId pointer, std::optional<engine::Vec2> canvasPoint);
    // The tap the release completes, if any; the pointer is no longer followed.
    std::optional<engine::Vec2> release(PointerId pointer, std::optional<engine::Vec2> canvasPoint);
    // The platform took the pointer away (a system gesture): it taps nothing.
    void cancel(PointerId pointer);
    bool pressed(PointerId pointer) const;

private:
    struct Press {
        PointerId pointer = 0;
        engine::Vec2 at;
        bool wandered = false;
    };
    Press* find(PointerId pointer);

    std::vector<Press> presses_;
};

}  // namespace backend
