// Triangle meshes for the sprite shapes, with a one-pixel feathered rim for smooth edges.
// Outlines are built in "local pixels": pixels relative to the image's centre, y up, before
// the image's rotation; the mesh maps them to output pixels.
#pragma once

#include <SDL.h>

#include <vector>

#include "engine/core/math.h"

namespace backend {

// Local pixels to output pixels for one image: rotation about its centre, then placement.
struct LocalToOutput {
    engine::Vec2 centre;  // the image's centre in output pixels
    float cosAngle = 1;
    float sinAngle = 0;  // counter-clockwise

    static LocalToOutput make(engine::Vec2 centre, float rotationDeg);
    SDL_FPoint apply(engine::Vec2 local) const;
    bool rotated() const { return sinAngle != 0 || cosAngle != 1; }
};

// A closed convex outline, counter-clockwise. The offsets of one shape must have the same
// number of points, in the same order, so that rims can join them point by point.
using Outline = std::vector<engine::Vec2>;

// A rounded rectangle grown by `offset` pixels (negative shrinks it), written into `out` (its
// storage is reused, so drawing frame after frame allocates nothing).
void roundedRectOutline(engine::Vec2 centre, engine::Vec2 halfSize, float radius, float offset,
                        Outline& out);
// An ellipse grown by `offset` pixels, into `out`.
void ellipseOutline(engine::Vec2 centre, engine::Vec2 radii, float offset, Outline& out);
// A polygon's points (any winding) moved `offset` pixels outwards along mitred normals, into
// `out` (counter-clockwise).
void offsetPolygon(const std::vector<engine::Vec2>& points, float offset, Outline& out);

// The same, returning a new outline.
Outline roundedRectOutline(engine::Vec2 centre, engine::Vec2 halfSize, float radius, float offset);

// Convex polygons with a colour per corner, in output pixels. A window's renderer draws them as
// triangle fans; the software path scan-converts them itself (see polygon_fill.h).
class Mesh {
public:
    struct Polygon {
        int first = 0;  // index of its first vertex
        int count = 0;
    };

    void clear();
    bool empty() const { return polygons_.empty(); }
    const std::vector<SDL_Vertex>& vertices() const { return vertices_; }
    const std::vector<Polygon>& polygons() const { return polygons_; }
    // Triangle-fan indices for every polygon, for SDL_RenderGeometry.
    const std::vector<int>& fanIndices();

    // Fills a shape: `inner` is the outline shrunk by half a pixel, `outer` grown by half a
    // pixel; colour fades from full at `inner` to clear at `outer`.
    void fillFeathered(const Outline& inner, const Outline& outer, SDL_Color color,
                       const LocalToOutput& transform);
    // A band between two closed outlines, its colour going from one edge's to the other's.
    void band(const Outline& outside, const Outline& inside, SDL_Color outsideColor,
              SDL_Color insideColor, const LocalToOutput& transform);
    // A convex polygon in one colour.
    void polygon(const Outline& outline, SDL_Color color, const LocalToOutput& transform);

private:
    void addVertex(SDL_FPoint position, SDL_Color color);
    void endPolygon(int first);

    std::vector<SDL_Vertex> vertices_;
    std::vector<Polygon> polygons_;
    std::vector<int> indices_;
};

// How many segments an arc of `radiusPx` needs per quarter turn to look round.
int segmentsPerQuarter(float radiusPx);

}  // namespace backend
