/*
 * Picks one point out of a set and returns its index, or nullopt when none qualifies. An arrow
 * step scores each point by its offset split along and across the direction, while the middle is
 * found by averaging the points and handing the result to the nearest-point search. Nothing is
 * kept between calls.
 */
#include "engine/ui/focus_geometry.h"

#include <cmath>
#include <limits>

namespace engine::focus {

namespace {

// The offset split into the part along `direction` and the part across it.
void splitOffset(Vec2 offset, Direction direction, float& along, float& across) {
    switch (direction) {
        case Direction::Left:
            along = -offset.x;
            across = offset.y;
            break;
        case Direction::Right:
            along = offset.x;
            across = offset.y;
            break;
        case Direction::Up:
            along = offset.y;
            across = offset.x;
            break;
        case Direction::Down:
            along = -offset.y;
            across = offset.x;
            break;
    }
    across = std::fabs(across);
}

}  // namespace

std::optional<int> stepFrom(std::span<const Vec2> points, Vec2 from, Direction direction) {
    // Points not quite in line (a cell in mid-animation) still count as in line.
    constexpr float kInLine = 1.0f;
    std::optional<int> best;
    float bestCost = std::numeric_limits<float>::max();
    for (int i = 0; i < static_cast<int>(points.size()); ++i) {
        float along = 0;
        float across = 0;
        splitOffset(points[i] - from, direction, along, across);
        // Drops `from` itself and what lies behind or outside the cone; an exact diagonal such as
        // (50, 50) still counts.
        if (along < kInLine || across > along) continue;
        // Sideways distance weighs double: going right from (0, 0), a point at (100, 0) costs 100
        // and beats the closer (60, 30), which costs 120.
        const float cost = along + 2 * across;
        if (cost < bestCost) {
            bestCost = cost;
            best = i;
        }
    }
    return best;
}

std::optional<int> nearestTo(std::span<const Vec2> points, Vec2 to) {
    std::optional<int> best;
    float bestDistance = std::numeric_limits<float>::max();
    for (int i = 0; i < static_cast<int>(points.size()); ++i) {
        const Vec2 offset = points[i] - to;
        const float distance = std::hypot(offset.x, offset.y);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return best;
}

std::optional<int> middleOf(std::span<const Vec2> points) {
    if (points.empty()) return std::nullopt;
    Vec2 sum{0, 0};
    for (const Vec2 point : points)
        sum = sum + point;
    // The mean need not be a point of the set. For x = 0, 100, 200, 300 it is 150, and index 1
    // wins the tie with 2 because nearestTo keeps the earlier one.
    return nearestTo(points, sum * (1.0f / static_cast<float>(points.size())));
}

}  // namespace engine::focus
