// Drawing again only where the picture changed. A pulsing button or a turning sparkle changes a
// few thousand pixels a frame; the software window then redraws and uploads just that part, and
// the browser page repaints just that part of its canvas.
//
// The region between two draw lists is made of the old and new bounds of every command that
// differs visibly, and of every command that came or went. A different background means
// everything, and so does a changed text when the drawn extent of texts is not known. To paint a
// region it is enough to draw the background and every command that can touch the region, in their
// order: the pixels inside come out as a full redraw would make them.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "backend/canvas/viewport.h"
#include "engine/render/draw_list.h"

namespace backend {

// A box in output pixels (y down); empty when left >= right or top >= bottom.
struct PixelBox {
    float left = 0, top = 0, right = 0, bottom = 0;

    bool empty() const { return left >= right || top >= bottom; }
    void unite(const PixelBox& other);
    bool intersects(const PixelBox& other) const;
};

// The box a rectangle of whole pixels covers.
PixelBox pixelBox(const PixelRect& rect);

// Every output pixel an image can paint: its parts' extents (letters at their full advance
// and line height), turned with the image, plus a margin for feathered and mitred edges.
PixelBox paintedBounds(const engine::DrawImage& image, const Viewport& viewport);

struct Redraw {
    // Changes further apart than this many pixels are drawn as separate regions, at most
    // kMaxRegions of them (a sparkle in one corner and a button in the other are two small
    // regions, not one that spans the screen).
    static constexpr float kJoinDistance = 16.0f;
    static constexpr std::size_t kMaxRegions = 4;

    bool everything = false;
    // When not everything: apart from each other, whole pixels, inside the output.
    std::vector<PixelRect> regions;
    // The changed boxes as the comparison joins them; kept to reuse their storage.
    std::vector<PixelBox> boxes;
    bool nothing() const { return !everything && regions.empty(); }
};

// The output pixels a text covers when drawn (the renderer knows: CanvasRenderer::textBounds).
using TextBounds = std::function<PixelBox(const engine::DrawText&)>;

// What changes on screen when `after` replaces `before`, the picture on screen. Changes too
// small to see (under a quarter of a pixel, a tenth of a degree or one colour step) count as
// none, and those commands of `after` take back their values in `before`: drawn, `after` is
// the picture on screen, so a slow animation is drawn once it is far enough from what is
// shown. Without `textBounds` any changed text means everything. The answer goes into `out`,
// whose storage is reused: a window that compares frame after frame allocates nothing.
void redrawBetween(const engine::DrawList& before, engine::DrawList& after,
                   const Viewport& viewport, const TextBounds& textBounds, Redraw& out);
Redraw redrawBetween(const engine::DrawList& before, engine::DrawList after,
                     const Viewport& viewport, const TextBounds& textBounds = {});

// The positions in `list` of the commands that can paint `region`, in order, into `out` (every
// text, without `textBounds`); the background always paints it.
void commandsTouching(const engine::DrawList& list, const PixelRect& region,
                      const Viewport& viewport, std::vector<std::size_t>& out,
                      const TextBounds& textBounds = {});
// Copies into `out` what paints `region`: the background and the commands that can touch it,
// in order.
void commandsTouching(const engine::DrawList& list, const PixelRect& region,
                      const Viewport& viewport, engine::DrawList& out,
                      const TextBounds& textBounds = {});

}  // namespace backend
