// The movement service: moves elements to world positions or along waypoints over time, with
// easing, delays, loops and callbacks called by name on an element.
//
// Timing: a move lasts `time` seconds of scaled frame time, or distance / `speed` when a speed
// is given (speed wins). Moves advance once per frame after the components' updates, starting
// in the frame that asked for them; a delay is counted first and the part of a frame left
// over when it runs out already moves. A move that starts from the element's own position
// reads that position when it starts (after its delay). A new move of an element replaces the
// one it had. Moves of destroyed elements are dropped.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/element.h"
#include "engine/core/math.h"

namespace engine {

enum class EaseType {
    Linear,
    EaseInQuad,
    EaseOutQuad,
    EaseInOutQuad,
    EaseInCubic,
    EaseOutCubic,
    EaseInOutCubic,
    EaseInExpo,
    EaseOutExpo,
    EaseInOutExpo,
    EaseOutBack,
};
float ease(EaseType type, float t);  // t in [0, 1]

enum class LoopType { None, Loop, PingPong };

// A callback by name on an element: every component of `target` gets onMessage(name, arg).
struct MotionCallback {
    std::string name;
    ElementRef target;  // none given: the moving element; given but destroyed: nobody
    MessageArg arg;
};

struct MoveOptions {
    std::optional<Vec3> position;  // world position to reach
    std::optional<float> x, y, z;  // single axes (others stay)
    std::vector<Vec3> path;        // waypoints (world); non-empty: move along them
    bool moveToPath = true;        // with a path: first move to its start
    float time = 1;
    std::optional<float> speed;  // units per second; wins over time
    float delay = 0;
    EaseType easeType = EaseType::EaseOutExpo;
    LoopType loopType = LoopType::None;
    std::optional<Vec3> lookTarget;  // turn the element (z angle) to face this point
    bool orientToPath = false;       // turn the element along its direction of travel
    std::optional<MotionCallback> onStart, onUpdate, onComplete;
};

class MotionService {
public:
    MotionService() { moves_.reserve(32); }

    // Moves `element` to the world position `to` over `seconds` (ease out).
    void moveTo(Element& element, Vec3 to, float seconds);
    void moveTo(Element& element, const MoveOptions& options);
    // Moves `element` through `waypoints` (world positions) with the options' timing.
    void moveAlong(Element& element, std::vector<Vec3> waypoints, MoveOptions options);

    void stop(Element& element);
    bool isMoving(const Element& element) const;
    std::size_t activeCount() const { return moves_.size(); }

    // Advances every move by `delta` seconds; called by the scene once per frame.
    void step(float delta);
    // Drops the moves of an element that is going away.
    void forget(const Element& element);

private:
    struct Move {
        ElementRef element;
        const Element* key = nullptr;
        std::vector<Vec3> points;  // from the start position to the end, at least two
        float duration = 1;
        float delay = 0;
        float elapsed = 0;
        bool started = false;
        bool forward = true;
        bool fromCurrent = false;  // points.front() is read from the element when it starts
        MoveOptions options;
    };

    void add(Element& element, std::vector<Vec3> points, MoveOptions options, bool fromCurrent);
    void begin(Move& move);
    void apply(Move& move, float progress);
    void call(const Move& move, const std::optional<MotionCallback>& callback);

    std::vector<Move> moves_;
};

}  // namespace engine
