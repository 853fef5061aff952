// Drawing again only where the picture changed. A pulsing button or a turning sparkle changes a
// few thousand pixels a frame; the software window then redraws and uploads just that part.
//
// The region between two draw lists is the union of the old and new bounds of every image that
// differs. A changed text (whose drawn extent the window cannot know), a different background
// or a different sequence of commands means everything. To paint a region it is enough to draw
// the background, every image that can touch the region and every text, in their order: the
// pixels inside come out as a full redraw would make them.
#pragma once

#include "backend/render/viewport.h"
#include "engine/render/draw_list.h"

namespace backend {

// A box in output pixels (y down); empty when left >= right or top >= bottom.
struct PixelBox {
    float left = 0, top = 0, right = 0, bottom = 0;

    bool empty() const { return left >= right || top >= bottom; }
    void unite(const PixelBox& other);
    bool intersects(const PixelBox& other) const;
};

// Every output pixel an image can paint: its parts' extents (letters at their full advance
// and line height), turned with the image, plus a margin for feathered and mitred edges.
PixelBox paintedBounds(const engine::DrawImage& image, const Viewport& viewport);

struct Redraw {
    bool everything = false;
    PixelRect region;  // when not everything: whole pixels, inside the output; may be empty
    bool nothing() const { return !everything && (region.w <= 0 || region.h <= 0); }
};

// What changes on screen when `after` replaces `before`.
Redraw redrawBetween(const engine::DrawList& before, const engine::DrawList& after,
                     const Viewport& viewport);

// Copies into `out` what paints `region`: the background, the images that can touch it and
// every text, in order.
void commandsTouching(const engine::DrawList& list, const PixelRect& region,
                      const Viewport& viewport, engine::DrawList& out);

}  // namespace backend
