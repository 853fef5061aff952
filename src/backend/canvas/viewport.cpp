/*
 * Fits the canvas into an output with one scale, set at construction and shared by both point
 * conversions, so each undoes the other up to rounding.
 */
#include "backend/canvas/viewport.h"

#include <algorithm>
#include <cmath>

#include "engine/render/draw_list.h"

namespace backend {

// Sizes below 1 become 1, which keeps scale_ above zero for the division in toCanvas.
Viewport::Viewport(int outputWidth, int outputHeight)
    : outputWidth_(std::max(outputWidth, 1)), outputHeight_(std::max(outputHeight, 1)) {
    // The tighter side decides: a 1000 x 960 output gives 0.5, hence a 540 x 960 rectangle at x =
    // 230.
    scale_ = std::min(outputWidth_ / engine::kCanvasWidth, outputHeight_ / engine::kCanvasHeight);
    const int width =
        std::clamp(static_cast<int>(std::lround(engine::kCanvasWidth * scale_)), 1, outputWidth_);
    const int height =
        std::clamp(static_cast<int>(std::lround(engine::kCanvasHeight * scale_)), 1, outputHeight_);
    canvasRect_ = {(outputWidth_ - width) / 2, (outputHeight_ - height) / 2, width, height};
}

engine::Vec2 Viewport::toPixel(engine::Vec2 canvas) const {
    return {outputWidth_ * 0.5f + canvas.x * scale_, outputHeight_ * 0.5f - canvas.y * scale_};
}

engine::Vec2 Viewport::toCanvas(engine::Vec2 pixel) const {
    return {(pixel.x - outputWidth_ * 0.5f) / scale_, (outputHeight_ * 0.5f - pixel.y) / scale_};
}

}  // namespace backend
