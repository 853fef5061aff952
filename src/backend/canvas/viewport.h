// Where the 1080 x 1920 canvas lands on an output of any size: scaled uniformly to fit and
// centred, with bars on the two sides that do not match the canvas's 9:16 shape.
#pragma once

#include "engine/core/math.h"

namespace backend {

struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

class Viewport {
public:
    Viewport(int outputWidth, int outputHeight);

    // Output pixels per canvas unit.
    float scale() const { return scale_; }
    int outputWidth() const { return outputWidth_; }
    int outputHeight() const { return outputHeight_; }
    // The pixels the canvas covers (whole pixels, inside the output).
    PixelRect canvasRect() const { return canvasRect_; }

    // Canvas units (origin at the centre, y up) to output pixels (origin top-left, y down).
    engine::Vec2 toPixel(engine::Vec2 canvas) const;
    // Output pixels back to canvas units, e.g. for a pointer position.
    engine::Vec2 toCanvas(engine::Vec2 pixel) const;

private:
    int outputWidth_;
    int outputHeight_;
    float scale_;
    PixelRect canvasRect_;
};

}  // namespace backend
