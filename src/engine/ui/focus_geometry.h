// The geometry of keyboard focus: which of a set of points lies one arrow step from another,
// and which lies in the middle of them all. Points are canvas positions (y up).
#pragma once

#include <optional>
#include <span>

#include "engine/core/math.h"

namespace engine::focus {

enum class Direction { Left, Right, Up, Down };

// The index of the point one step from `from` towards `direction`: the nearest point inside a
// 45-degree cone that way, preferring points in line; nullopt when there is none (the edge).
// A point equal to `from` is never the step.
std::optional<int> stepFrom(std::span<const Vec2> points, Vec2 from, Direction direction);

// The index of the point nearest the middle of all points; nullopt when there are none.
std::optional<int> middleOf(std::span<const Vec2> points);

// The index of the point nearest `to`; nullopt when there are none.
std::optional<int> nearestTo(std::span<const Vec2> points, Vec2 to);

}  // namespace engine::focus
