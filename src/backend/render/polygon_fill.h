// Fills polygons with per-corner colours straight into a 32-bit surface, blending the way
// SDL_BLENDMODE_BLEND does. SDL's own software triangles are far slower (each blended triangle
// goes through a temporary surface), so a software canvas draws its meshes here instead.
// A pixel is painted when its centre lies inside the polygon (left and top edges count), so
// polygons that share an edge neither overlap nor leave a gap.
#pragma once

#include <SDL.h>

#include <vector>

#include "backend/render/mesh.h"

namespace backend {

// Sets every pixel of `rect` (clipped to the surface; 32 bits per pixel) to `pixel`. SDL_FillRect
// streams its stores past the cache, so the shapes drawn over the pixels next would read them
// back from memory; this fill leaves them in the cache.
void fillSurfaceRect(SDL_Surface& surface, const SDL_Rect& rect, Uint32 pixel);

class PolygonFiller {
public:
    // Paints every polygon of `mesh` onto `surface` (32 bits per pixel, 8-bit channels),
    // inside `clip`.
    void fill(SDL_Surface& surface, const SDL_Rect& clip, const Mesh& mesh);

private:
    struct Edge {
        float topX, topY, slope;
        int firstRow, endRow;  // rows whose pixel centres the edge spans: [firstRow, endRow)
    };
    void fillPolygon(SDL_Surface& surface, const SDL_Rect& clip, const SDL_Vertex* vertices,
                     int count);

    std::vector<Edge> edges_;
    std::vector<const Edge*> active_;
    std::vector<float> crossings_;
};

}  // namespace backend
