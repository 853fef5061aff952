/*
 * Computes the outlines of rounded rectangles, ellipses and polygons as point lists, and turns
 * outlines into coloured convex polygons in output pixels. The filling methods send each point
 * through LocalToOutput::apply() and append it with addVertex(); endPolygon() then either records
 * the run of vertices or removes it. Polygons share no vertices, so each one is a contiguous run
 * in vertices_. Soft edges come from joining two offsets of one shape, which works only because
 * the outline functions choose their point count without regard to the offset.
 */
#include "backend/render/mesh.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace backend {
namespace {

using engine::Vec2;

float length(Vec2 v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}

// Shoelace formula: positive for counter-clockwise points with y up. (0,0), (1,0), (1,1) sums to 1
// and gives 0.5. An empty list gives 0.
float signedArea(const std::vector<Vec2>& points) {
    float area = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Vec2 a = points[i];
        const Vec2 b = points[(i + 1) % points.size()];
        area += a.x * b.y - b.x * a.y;
    }
    return area * 0.5f;
}

// The outward normal of the edge from a to b in a counter-clockwise outline.
Vec2 outwardNormal(Vec2 a, Vec2 b) {
    // The edge turned a quarter clockwise: a bottom edge running (2,0) gives (0,-1), pointing down
    // and out. Two equal points give a zero normal, which adds nothing to a mitre.
    const Vec2 edge = b - a;
    const float len = length(edge);
    if (len <= 0) return {0, 0};
    return {edge.y / len, -edge.x / len};
}

}  // namespace

LocalToOutput LocalToOutput::make(Vec2 centre, float rotationDeg) {
    LocalToOutput transform;
    transform.centre = centre;
    if (rotationDeg != 0) {
        const float radians = rotationDeg * std::numbers::pi_v<float> / 180.0f;
        transform.cosAngle = std::cos(radians);
        transform.sinAngle = std::sin(radians);
    }
    return transform;
}

// Rotates with y up, then subtracts y because output rows grow downwards. With centre (100,50) and
// 90 degrees, (10,0) becomes (0,10) and lands at (100,40), above the centre.
SDL_FPoint LocalToOutput::apply(Vec2 local) const {
    const float x = local.x * cosAngle - local.y * sinAngle;
    const float y = local.x * sinAngle + local.y * cosAngle;
    return {centre.x + x, centre.y - y};
}

// The gap between an arc and its chord grows with the radius and shrinks with the square of the
// segment count, so a square root keeps it about even, near 0.14 pixels. Radius 16 gives 6
// segments; the cap of 24 is reached at 256.
int segmentsPerQuarter(float radiusPx) {
    if (radiusPx <= 0.5f) return 1;
    return std::clamp(static_cast<int>(std::ceil(std::sqrt(radiusPx) * 1.5f)), 2, 24);
}

void roundedRectOutline(Vec2 centre, Vec2 halfSize, float radius, float offset, Outline& out) {
    radius = std::clamp(radius, 0.0f, std::min(halfSize.x, halfSize.y));
    // Taken from the radius before the offset, so every offset of one shape has 4 * (segments + 1)
    // points. band() pairs them by index.
    const int segments = segmentsPerQuarter(radius);
    // Shrinking by more than the half size collapses the shape to a line or point instead of
    // turning it inside out.
    const Vec2 grown{std::max(halfSize.x + offset, 0.0f), std::max(halfSize.y + offset, 0.0f)};
    const float grownRadius = std::clamp(radius + offset, 0.0f, std::min(grown.x, grown.y));
    // Corner circle centres, counter-clockwise from the top-right corner.
    const Vec2 inner{grown.x - grownRadius, grown.y - grownRadius};
    const Vec2 corners[4] = {
        {inner.x, inner.y}, {-inner.x, inner.y}, {-inner.x, -inner.y}, {inner.x, -inner.y}};
    out.clear();
    const float quarter = std::numbers::pi_v<float> / 2;
    for (int corner = 0; corner < 4; ++corner) {
        // Both ends of the quarter are included, since the straight sides are just the gaps
        // between one corner's last point and the next corner's first. A zero radius repeats
        // points but keeps the count.
        for (int step = 0; step <= segments; ++step) {
            const float angle = quarter * (corner + static_cast<float>(step) / segments);
            out.push_back(centre + corners[corner] +
                          Vec2{std::cos(angle), std::sin(angle)} * grownRadius);
        }
    }
}

Outline roundedRectOutline(Vec2 centre, Vec2 halfSize, float radius, float offset) {
    Outline outline;
    roundedRectOutline(centre, halfSize, radius, offset, outline);
    return outline;
}

void ellipseOutline(Vec2 centre, Vec2 radii, float offset, Outline& out) {
    // Uses the radii without the offset, again to keep counts equal. Radii (8,4) give 4 * 6 = 24
    // points.
    const int segments = 4 * segmentsPerQuarter(std::max(radii.x, radii.y) * 2);
    const Vec2 grown{std::max(radii.x + offset, 0.0f), std::max(radii.y + offset, 0.0f)};
    out.clear();
    // Stops before the full turn, which would repeat the first point.
    for (int step = 0; step < segments; ++step) {
        const float angle = 2 * std::numbers::pi_v<float> * static_cast<float>(step) / segments;
        out.push_back(centre + Vec2{std::cos(angle) * grown.x, std::sin(angle) * grown.y});
    }
}

void offsetPolygon(const std::vector<Vec2>& points, float offset, Outline& result) {
    // Walked backwards when the points turn clockwise.
    const bool reversed = signedArea(points) < 0;
    const std::size_t count = points.size();
    auto ordered = [&](std::size_t i) { return points[reversed ? count - 1 - i : i]; };
    result.clear();
    for (std::size_t i = 0; i < count; ++i) {
        const Vec2 previous = ordered((i + count - 1) % count);
        const Vec2 current = ordered(i);
        const Vec2 next = ordered((i + 1) % count);
        const Vec2 n1 = outwardNormal(previous, current);
        const Vec2 n2 = outwardNormal(current, next);
        Vec2 miter = n1 + n2;
        const float miterLength = length(miter);
        // The normals cancel where the outline doubles back on itself, or are both zero at
        // repeated points; there is no mitre direction, so the point follows the first edge alone.
        if (miterLength < 1e-4f) {
            result.push_back(current + n1 * offset);
            continue;
        }
        miter = miter * (1.0f / miterLength);
        // Dividing by the cosine moves both edges by the full offset: at a square corner it is
        // 0.707, so 0.5 becomes 0.707 along the diagonal, or 0.5 on each axis. The floor of 0.25
        // limits the move to four times the offset.
        const float cosine = std::max(miter.x * n1.x + miter.y * n1.y, 0.25f);  // caps spikes
        result.push_back(current + miter * (offset / cosine));
    }
}

void Mesh::clear() {
    vertices_.clear();
    polygons_.clear();
}

void Mesh::addVertex(SDL_FPoint position, SDL_Color color) {
    vertices_.push_back(SDL_Vertex{position, color, SDL_FPoint{0, 0}});
}

// Closes the run that began at `first`. A rejected run is cut off again, so the vertices of the
// next polygon follow directly on the last one kept.
void Mesh::endPolygon(int first) {
    const int count = static_cast<int>(vertices_.size()) - first;
    // Sizes or positions that are not numbers draw nothing rather than garbage.
    const bool finite = std::all_of(vertices_.begin() + first, vertices_.end(), [](auto& v) {
        return std::isfinite(v.position.x) && std::isfinite(v.position.y);
    });
    if (count >= 3 && finite) {
        polygons_.push_back({first, count});
    } else {
        vertices_.resize(first);
    }
}

// Four vertices from index 10 give (10,11,12) and (10,12,13). The list is rebuilt on each call, so
// the reference shows the latest call's result.
const std::vector<int>& Mesh::fanIndices() {
    indices_.clear();
    for (const Polygon& polygon : polygons_) {
        for (int i = 1; i + 1 < polygon.count; ++i) {
            indices_.insert(indices_.end(),
                            {polygon.first, polygon.first + i, polygon.first + i + 1});
        }
    }
    return indices_;
}

void Mesh::polygon(const Outline& outline, SDL_Color color, const LocalToOutput& transform) {
    const int first = static_cast<int>(vertices_.size());
    for (Vec2 point : outline)
        addVertex(transform.apply(point), color);
    endPolygon(first);
}

void Mesh::band(const Outline& outside, const Outline& inside, SDL_Color outsideColor,
                SDL_Color insideColor, const LocalToOutput& transform) {
    const std::size_t count = std::min(outside.size(), inside.size());
    if (count < 3) return;
    // One quad per outline edge, its corners going out along one outline and back along the other
    // so that they form a loop. The modulo closes the ring.
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t j = (i + 1) % count;
        const int first = static_cast<int>(vertices_.size());
        addVertex(transform.apply(outside[i]), outsideColor);
        addVertex(transform.apply(outside[j]), outsideColor);
        addVertex(transform.apply(inside[j]), insideColor);
        addVertex(transform.apply(inside[i]), insideColor);
        endPolygon(first);
    }
}

void Mesh::fillFeathered(const Outline& inner, const Outline& outer, SDL_Color color,
                         const LocalToOutput& transform) {
    // Only alpha drops to zero. Fading towards black as well would darken the rim.
    SDL_Color clear = color;
    clear.a = 0;
    polygon(inner, color, transform);
    band(outer, inner, clear, color, transform);
}

}  // namespace backend
