// Fills polygons with per-corner colours straight into a 32-bit surface, blending the way
// SDL_BLENDMODE_BLEND does. SDL's own software triangles are far slower (each blended triangle
// goes through a temporary surface), so a software canvas draws its meshes here instead.
// A pixel is painted when its centre lies inside the polygon (left and top edges count), so
// polygons that share an edge neither overlap nor leave a gap.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "backend/render/mesh.h"
#include "backend/render/record_memory.h"

namespace backend {

// Sets every pixel of `rect` (clipped to the surface; 32 bits per pixel) to `pixel`. SDL_FillRect
// streams its stores past the cache, so the shapes drawn over the pixels next would read them
// back from memory; this fill leaves them in the cache.
void fillSurfaceRect(SDL_Surface& surface, const SDL_Rect& rect, Uint32 pixel);

// Blends `source` (ARGB8888, straight alpha) onto `target` (ARGB8888 or XRGB8888) with its top
// left corner at (x, y), inside `clip`, its colour times `modulation`'s and its alpha times
// `modulation.a`: the very pixels SDL 2's software blit (SDL_BLENDMODE_BLEND) writes, which
// blends a modulated and an unmodulated source with different roundings. False when the formats
// leave it to SDL.
bool blitModulated(SDL_Surface& target, const SDL_Rect& clip, const SDL_Surface& source, int x,
                   int y, SDL_Color modulation);

// Where the channels sit in a 32-bit pixel of a surface.
struct PixelLayout;

// What a mesh paints, kept to be painted again: the pixels PolygonFiller::record() wrote, as
// runs along the rows (clear pixels left out, long runs of one value kept as that value).
class RecordedShape {
public:
    // Where the runs and pixels come from (a cache's memory, so that records made and dropped
    // frame after frame reuse their storage; none: the heap).
    RecordedShape() = default;
    explicit RecordedShape(RecordMemory* memory)
        : runs_(RunAllocator(memory)), pixels_(PixelAllocator(memory)) {}

    // Starts again, empty, for pixels in `format`.
    void clear(const SDL_PixelFormat& format);
    // Adds `pixels` (bounds.w x bounds.h, rows packed) as record() wrote them; boxes come
    // row band after row band, top to bottom.
    void append(const SDL_Rect& bounds, const std::vector<std::uint32_t>& pixels);
    // Becomes a copy of `other` in storage of just the size it needs (its own, where it has
    // room enough).
    void copyFrom(const RecordedShape& other);
    // Paints onto `surface` (in the format it was recorded for) inside `clip`, exactly as
    // PolygonFiller::fill() paints the mesh there.
    void blend(SDL_Surface& surface, const SDL_Rect& clip) const;
    // The pixels of the recorded box.
    std::size_t area() const { return area_; }

private:
    struct Run {
        enum class Kind : std::uint8_t { Solid, Copy, Blend };
        int row, x, count;
        Kind kind;
        std::uint32_t value;  // Solid: the pixel; Copy and Blend: the index of the first in pixels_
    };
    // Calls `emit(run, firstPixel)` for every run of `pixels`, row by row.
    template <typename Emit>
    static void scanRuns(const SDL_Rect& bounds, const std::vector<std::uint32_t>& pixels,
                         int alphaShift, Emit emit);

    using RunAllocator = RecordAllocator<Run>;
    using PixelAllocator = RecordAllocator<std::uint32_t>;
    std::vector<Run, RunAllocator> runs_;
    std::vector<std::uint32_t, PixelAllocator> pixels_;
    std::size_t area_ = 0;
    int alphaShift_ = 24;
};

class PolygonFiller {
public:
    // Paints every polygon of `mesh` onto `surface` (32 bits per pixel, 8-bit channels),
    // inside `clip`.
    void fill(SDL_Surface& surface, const SDL_Rect& clip, const Mesh& mesh);

    // Writes what fill() would blend for every pixel of `bounds` (output pixels) into `pixels`
    // (bounds.w x bounds.h, rows packed, cleared beforehand): the colour in `format` with its
    // alpha in the alpha byte. Blending them later with blendRecorded() paints the same pixels,
    // as long as the mesh's polygons do not overlap (the shapes' meshes only share edges).
    void record(const SDL_PixelFormat& format, const Mesh& mesh, const SDL_Rect& bounds,
                std::uint32_t* pixels);

private:
    // Where polygons are painted: rows of 32-bit pixels whose first is output pixel `origin`.
    struct Target {
        Uint8* pixels;
        int pitch;
        int originX, originY;
        bool record;
    };
    struct Edge {
        float topX, topY, slope;
        int firstRow, endRow;  // rows whose pixel centres the edge spans: [firstRow, endRow)
    };
    void fillPolygon(const Target& target, const PixelLayout& layout, const SDL_Rect& clip,
                     const SDL_Vertex* vertices, int count);

    std::vector<Edge> edges_;
    std::vector<const Edge*> active_;
    std::vector<float> crossings_;
};

}  // namespace backend
