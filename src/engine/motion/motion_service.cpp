/*
 * Requests become entries in one vector of moves, each a line of world points plus timing. Once
 * per frame the step turns elapsed time into progress, progress into an eased fraction, and the
 * fraction into a point on that line. Callbacks run in the middle of this walk and may add or stop
 * moves, so entries are only appended or marked dead during it and swept out at its end.
 */
#include "engine/motion/motion_service.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

float ease(EaseType type, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (type) {
        case EaseType::Linear:
            return t;
        case EaseType::EaseInQuad:
            return t * t;
        case EaseType::EaseOutQuad:
            return t * (2 - t);
        case EaseType::EaseInOutQuad:
            return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        case EaseType::EaseInCubic:
            return t * t * t;
        case EaseType::EaseOutCubic:
            return 1 - (1 - t) * (1 - t) * (1 - t);
        case EaseType::EaseInOutCubic:
            return t < 0.5f ? 4 * t * t * t : 1 - 4 * (1 - t) * (1 - t) * (1 - t);
        // At t = 0 the power is 2^-10, about 0.001, so the exact end value is returned instead;
        // the other two exponential curves pin their ends for the same reason.
        case EaseType::EaseInExpo:
            return t == 0 ? 0 : std::pow(2.0f, 10 * (t - 1));
        case EaseType::EaseOutExpo:
            return t == 1 ? 1 : 1 - std::pow(2.0f, -10 * t);
        case EaseType::EaseInOutExpo:
            if (t == 0 || t == 1) return t;
            return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2
                            : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
        case EaseType::EaseOutBack: {
            const float c1 = 1.70158f;
            const float u = t - 1;
            return 1 + (c1 + 1) * u * u * u + c1 * u * u;
        }
    }
    return t;
}

namespace {

float length(Vec3 v) {
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

float pathLength(const std::vector<Vec3>& points) {
    float total = 0;
    for (std::size_t i = 1; i < points.size(); ++i)
        total += length(points[i] - points[i - 1]);
    return total;
}

// The point at `fraction` of the path's length.
Vec3 pointAlong(const std::vector<Vec3>& points, float fraction, Vec3* direction) {
    // For (0,0), (3,0), (3,4) and fraction 0.5 the total is 7, so 3.5 remain; the first leg uses
    // up 3, and 0.5 / 4 of the second gives (3, 0.5).
    const float total = pathLength(points);
    float remaining = total * fraction;
    for (std::size_t i = 1; i < points.size(); ++i) {
        const Vec3 leg = points[i] - points[i - 1];
        const float legLength = length(leg);
        // The last leg takes whatever remains, so rounding in the subtractions cannot run past the
        // end.
        if (remaining <= legLength || i + 1 == points.size()) {
            if (direction) *direction = leg;
            // A leg of zero length, as in a move to where the element already is, counts as
            // finished instead of dividing by zero.
            const float t = legLength > 0 ? std::clamp(remaining / legLength, 0.0f, 1.0f) : 1.0f;
            return points[i - 1] + leg * t;
        }
        remaining -= legLength;
    }
    return points.back();
}

// Degrees from the positive x axis towards positive y: (0, 1) gives 90.
float angleTowards(Vec3 direction) {
    return std::atan2(direction.y, direction.x) * 180.0f / std::numbers::pi_v<float>;
}

}  // namespace

void MotionService::moveTo(Element& element, Vec3 to, float seconds) {
    MoveOptions options;
    options.position = to;
    options.time = seconds;
    options.easeType = EaseType::EaseOutQuad;
    moveTo(element, options);
}

void MotionService::moveTo(Element& element, const MoveOptions& options) {
    if (!options.path.empty()) {
        moveAlong(element, options.path, options);
        return;
    }
    // Axes the options don't name keep the value read here, at the request; only the start point
    // is read again in begin(). A single axis overrides the same axis of `position`.
    const Vec3 from = element.worldPosition();
    Vec3 to = options.position.value_or(from);
    if (options.x) to.x = *options.x;
    if (options.y) to.y = *options.y;
    if (options.z) to.z = *options.z;
    add(element, {from, to}, options, true);
}

void MotionService::moveAlong(Element& element, std::vector<Vec3> waypoints, MoveOptions options) {
    // Returning before add() leaves a move already under way untouched.
    if (waypoints.empty()) return;
    std::vector<Vec3> points;
    if (options.moveToPath) points.push_back(element.worldPosition());
    points.insert(points.end(), waypoints.begin(), waypoints.end());
    // A lone waypoint is doubled because a move needs at least two points for pointAlong() to have
    // a leg.
    if (points.size() == 1) points.push_back(points.front());
    options.path.clear();
    const bool fromCurrent = options.moveToPath;
    add(element, std::move(points), std::move(options), fromCurrent);
}

void MotionService::add(Element& element, std::vector<Vec3> points, MoveOptions options,
                        bool fromCurrent) {
    stop(element);
    Move move;
    move.element = ElementRef(element);
    // The raw pointer identifies the element in stop() and isMoving(), which compare it without
    // following it.
    move.key = &element;
    move.delay = options.delay;
    move.points = std::move(points);
    move.fromCurrent = fromCurrent;
    move.options = std::move(options);
    moves_.push_back(std::move(move));
}

void MotionService::begin(Move& move) {
    move.started = true;
    if (Element* element = move.element.get(); element && move.fromCurrent) {
        move.points.front() = element->worldPosition();
    }
    move.duration = move.options.time;
    // Measured after the first point is refreshed, so the length is the one really travelled: 300
    // units at speed 150 last 2 seconds. A speed of zero or below leaves `time` in force.
    if (move.options.speed && *move.options.speed > 0) {
        move.duration = pathLength(move.points) / *move.options.speed;
    }
}

void MotionService::stop(Element& element) {
    // Marked, not erased: stop() may be called from a callback while step() walks the moves.
    for (Move& m : moves_) {
        if (m.key == &element) {
            m.element.reset();
            m.key = nullptr;
        }
    }
}

bool MotionService::isMoving(const Element& element) const {
    return std::any_of(moves_.begin(), moves_.end(),
                       [&](const Move& m) { return m.key == &element && m.element; });
}

// Also drops moves of everything below `element`, by climbing from each moving element to the
// root. It erases at once, which shifts the indices step() walks by, so it belongs outside that
// walk.
void MotionService::forget(const Element& element) {
    std::erase_if(moves_, [&](const Move& m) {
        if (!m.element) return true;
        for (const Element* e = m.key; e; e = e->parent()) {
            if (e == &element) return true;
        }
        return false;
    });
}

void MotionService::call(const Move& move, const std::optional<MotionCallback>& callback) {
    if (!callback) return;
    // A copy: a callback may start moves, which can move the vector that holds `move`.
    const MotionCallback copy = *callback;
    // A named target that has been destroyed gets nothing; the moving element is not a stand-in.
    Element* target = copy.target.assigned() ? copy.target.get() : move.element.get();
    if (!target) return;
    const auto& components = target->components();
    for (std::size_t i = 0; i < components.size(); ++i)
        components[i]->onMessage(copy.name, copy.arg);
}

void MotionService::apply(Move& move, float progress) {
    Element* element = move.element.get();
    if (!element) return;
    Vec3 direction{};
    const Vec3 position =
        pointAlong(move.points, ease(move.options.easeType, progress), &direction);
    element->setWorldPosition(position);
    // A leg without length has no direction, so the angle is not taken from it. On the way back of
    // a ping-pong the leg is reversed to face the travel.
    if (move.options.orientToPath && length(direction) > 0) {
        element->localEulerAngles.z = angleTowards(move.forward ? direction : direction * -1.0f);
    } else if (move.options.lookTarget) {
        element->localEulerAngles.z = angleTowards(*move.options.lookTarget - position);
    }
}

void MotionService::step(float delta) {
    // Callbacks may start or stop moves; walk over a count taken now and finish moves after.
    const std::size_t count = moves_.size();
    // Moves added by callbacks lie beyond `count` and wait for the next step.
    for (std::size_t i = 0; i < count && i < moves_.size(); ++i) {
        Move& move = moves_[i];
        if (!move.element) continue;
        float frameDelta = delta;
        if (move.delay > 0) {
            move.delay -= delta;
            if (move.delay > 0) continue;
            // With 0.05 s of delay left and a frame of 0.08 s, the delay becomes -0.03 and the
            // move advances by 0.03 s.
            frameDelta = -move.delay;  // the rest of this frame already moves
            move.delay = 0;
        }
        if (!move.started) {
            begin(move);
            call(move, move.options.onStart);
        }
        // onStart may have grown the vector, leaving `move` dangling, or stopped this move, hence
        // the new lookup and check.
        Move& current = moves_[i];
        if (!current.element) continue;
        current.elapsed += frameDelta;
        // A duration of zero completes in its first step.
        const float raw = current.duration > 0 ? current.elapsed / current.duration : 1.0f;
        const float progress = std::min(raw, 1.0f);
        apply(current, current.forward ? progress : 1.0f - progress);
        call(current, current.options.onUpdate);
        if (raw < 1.0f) continue;
        Move& finished = moves_[i];
        switch (finished.options.loopType) {
            case LoopType::None:
                // Called before the element is cleared, since it is the default target. If the
                // callback starts a new move of the element, that is a separate entry, and index i
                // still names the old one.
                call(finished, finished.options.onComplete);
                moves_[i].element.reset();
                moves_[i].key = nullptr;
                break;
            case LoopType::Loop:
                // Reset before the callback, which may invalidate `finished`. Time past the end is
                // dropped, so each pass starts from 0.
                finished.elapsed = 0;
                call(finished, finished.options.onComplete);
                break;
            case LoopType::PingPong:
                finished.elapsed = 0;
                finished.forward = !finished.forward;
                call(finished, finished.options.onComplete);
                break;
        }
    }
    std::erase_if(moves_, [](const Move& m) { return !m.element; });
}

}  // namespace engine
