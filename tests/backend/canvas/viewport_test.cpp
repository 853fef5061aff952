/*
 * Checks how a 1080 by 1920 canvas, with its origin in the middle and y pointing up, is fitted
 * into outputs of other shapes, and that points convert to pixels and back.
 */
#include "backend/canvas/viewport.h"

#include <gtest/gtest.h>

namespace backend {
namespace {

TEST(Viewport, FitsTheCanvasUniformlyAndCentresIt) {
    struct Case {
        int width, height;
        float scale;
        PixelRect canvas;
    };
    // The tighter side sets the scale. For 1200 by 1200 that is the height, 1200 / 1920 = 0.625,
    // so the canvas is 675 wide and starts at 262, which is (1200 - 675) / 2 rounded down.
    const Case cases[] = {
        {1080, 1920, 1.0f, {0, 0, 1080, 1920}},    {540, 960, 0.5f, {0, 0, 540, 960}},
        {1200, 1200, 0.625f, {262, 0, 675, 1200}}, {1920, 1200, 0.625f, {622, 0, 675, 1200}},
        {1080, 2400, 1.0f, {0, 240, 1080, 1920}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const Viewport viewport(c.width, c.height);
        EXPECT_FLOAT_EQ(viewport.scale(), c.scale);
        EXPECT_EQ(viewport.canvasRect(), c.canvas);
        EXPECT_EQ(viewport.toPixel({0, 0}), (engine::Vec2{c.width / 2.0f, c.height / 2.0f}));
    }
}

TEST(Viewport, PixelsAndCanvasUnitsConvertBothWays) {
    const Viewport viewport(1000, 1000);
    const engine::Vec2 topLeft = viewport.toPixel({-540, 960});
    EXPECT_NEAR(topLeft.x, 500 - 540 * viewport.scale(), 1e-3);
    EXPECT_NEAR(topLeft.y, 0, 1e-3);
    for (engine::Vec2 point : {engine::Vec2{0, 0}, {-540, 960}, {123.5f, -777}}) {
        const engine::Vec2 back = viewport.toCanvas(viewport.toPixel(point));
        EXPECT_NEAR(back.x, point.x, 1e-3);
        EXPECT_NEAR(back.y, point.y, 1e-3);
    }
}

TEST(Viewport, ADegenerateOutputStillHasAPixel) {
    // A scale of zero would make toCanvas divide by zero.
    const Viewport viewport(0, 0);
    EXPECT_GT(viewport.scale(), 0);
    EXPECT_EQ(viewport.canvasRect().w, 1);
}

}  // namespace
}  // namespace backend
