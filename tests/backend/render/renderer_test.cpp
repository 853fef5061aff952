/*
 * Builds small DrawLists by hand, renders them and compares single pixels with colours worked out
 * from the geometry. Canvas coordinates start at the centre with y up, so on a 1080 x 1920 image
 * the point (x, y) is pixel (540 + x, 960 - y); rgbAtCanvas takes canvas points, rgbAt takes
 * pixels. Sprite parts live in a unit box that imageAt places, scales, tints and turns. Flat areas
 * are often compared with tolerance 0, blended ones with a little slack. The last test also drives
 * CanvasRenderer directly, to compare its two ways of painting shapes.
 */
#include "backend/render/renderer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/render_test_support.h"

namespace backend {
namespace {

using engine::Color;
using engine::DrawList;
using engine::SpritePart;
using engine::Vec2;
using namespace backend::testing;

// Lists that leave their background unset are expected to come out in this colour, so it has to
// match the default of DrawList.
const Color kBackground = Color::hex(0xFAF3E8);

TEST(CanvasRenderer, RoundedRectsShowTheirColourAtTheirCentres) {
    struct Case {
        Vec2 centre;
        Vec2 size;
        unsigned rgb;
    };
    // The rectangles don't overlap, so each centre shows its own colour whatever the draw order.
    // The last one spans x 515 to 545 and y 935 to 965, past the canvas edge at 540 and 960, yet
    // its centre is still on the canvas.
    const Case cases[] = {
        {{0, 0}, {200, 200}, 0xEEE4DA},     {{-400, 800}, {120, 80}, 0xF65E3B},
        {{350, -700}, {60, 300}, 0x3366CC}, {{-500, -900}, {40, 40}, 0x111111},
        {{530, 950}, {30, 30}, 0x22AA44},
    };
    DrawList list;
    for (const Case& c : cases) {
        list.commands.push_back(
            imageAt(spriteOf({roundedRect(Color::hex(c.rgb), 0.25f)}), c.centre, c.size));
    }
    const RgbaImage image = render(list);
    ASSERT_EQ(image.width, 1080);
    ASSERT_EQ(image.height, 1920);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rgb);
        EXPECT_TRUE(near(rgbAtCanvas(image, c.centre), rgbOf(Color::hex(c.rgb)), 0));
    }
    // Outside every rectangle, and in the rounded-off corner of the first one.
    EXPECT_TRUE(near(rgbAtCanvas(image, {200, 300}), rgbOf(kBackground), 0));
    // With a radius of a quarter of the side, 50 units, the corner's circle is centred on (-50,
    // 50). This point is about 68 units from there, so it is outside the shape though inside its
    // box.
    EXPECT_TRUE(near(rgbAtCanvas(image, {-98, 98}), rgbOf(kBackground), 0));
    EXPECT_TRUE(near(rgbAtCanvas(image, {-90, 0}), rgbOf(Color::hex(0xEEE4DA)), 0));
}

TEST(CanvasRenderer, TintAlphaBlendsOverWhatIsBehind) {
    const Color red = Color::hex(0xCC2222);
    DrawList list;
    // The alpha also sets the position: 1, 0.5, 0.2 and 0 land at x = 400, 0, -240 and -400. The
    // closest two are 160 apart and 150 wide, so no square blends over another.
    for (float alpha : {1.0f, 0.5f, 0.2f, 0.0f}) {
        list.commands.push_back(imageAt(spriteOf({roundedRect(red)}), {(alpha - 0.5f) * 800, 0},
                                        {150, 150}, Color{1, 1, 1, alpha}));
    }
    const RgbaImage image = render(list);
    const Rgb background = rgbOf(kBackground);
    for (float alpha : {1.0f, 0.5f, 0.2f, 0.0f}) {
        SCOPED_TRACE(alpha);
        Rgb expected;
        for (int c = 0; c < 3; ++c) {
            // Ordinary source-over blending, per channel. For red at alpha 0.5 that is 204 * 0.5 +
            // 250 * 0.5 = 227.
            expected[c] =
                static_cast<int>(std::lround(rgbOf(red)[c] * alpha + background[c] * (1 - alpha)));
        }
        EXPECT_TRUE(near(rgbAtCanvas(image, {(alpha - 0.5f) * 800, 0}), expected, 4));
    }
    const Rgb faint = rgbAtCanvas(image, {(0.2f - 0.5f) * 800, 0});
    const Rgb solid = rgbAtCanvas(image, {(1.0f - 0.5f) * 800, 0});
    // Checks the direction of the blend without relying on the tolerance above: the fainter square
    // must be closer to the background than the solid one.
    EXPECT_LT(distance(faint, background), distance(solid, background));
}

TEST(CanvasRenderer, PartColourIsMultipliedByTheTint) {
    DrawList list;
    list.commands.push_back(imageAt(spriteOf({roundedRect(Color{1.0f, 0.5f, 0.2f, 1})}), {0, 0},
                                    {100, 100}, Color{0.5f, 1.0f, 1.0f, 1}));
    // Channel by channel: 1.0 * 0.5 and 0.5 * 1.0 both give 127.5, rounded to 128, and 0.2 * 1.0
    // gives 51.
    EXPECT_TRUE(near(rgbAtCanvas(render(list), {0, 0}), {128, 128, 51}, 2));
}

TEST(CanvasRenderer, PartsAreMappedFromTheUnitBoxAndRotateWithTheImage) {
    // A bar in the upper half of the unit box: wide and short.
    SpritePart bar = roundedRect(Color::hex(0x2244AA), 0);
    // Scaled by 400, the bar covers x -200 to 200 and y 60 to 140. The point (0, -100) is its
    // mirror image below the centre, so a flipped y axis would fail there.
    bar.centre = {0, 0.25f};
    bar.size = {1, 0.2f};
    DrawList upright;
    upright.commands.push_back(imageAt(spriteOf({bar}), {0, 0}, {400, 400}));
    const RgbaImage plain = render(upright);
    EXPECT_TRUE(near(rgbAtCanvas(plain, {150, 100}), rgbOf(bar.color)));
    EXPECT_TRUE(near(rgbAtCanvas(plain, {0, -100}), rgbOf(kBackground)));

    // Turned 90 degrees counter-clockwise, the bar stands upright on the left.
    DrawList turned;
    // A counter-clockwise quarter turn takes (x, y) to (-y, x), so the bar now covers x -140 to
    // -60 and y -200 to 200. Turned the wrong way it would cover (100, 0), which must stay clear.
    turned.commands.push_back(imageAt(spriteOf({bar}), {0, 0}, {400, 400}, Color{}, 90));
    const RgbaImage rotated = render(turned);
    EXPECT_TRUE(near(rgbAtCanvas(rotated, {-100, 150}), rgbOf(bar.color)));
    EXPECT_TRUE(near(rgbAtCanvas(rotated, {-100, -150}), rgbOf(bar.color)));
    EXPECT_TRUE(near(rgbAtCanvas(rotated, {150, 100}), rgbOf(kBackground)));
    EXPECT_TRUE(near(rgbAtCanvas(rotated, {100, 0}), rgbOf(kBackground)));
}

TEST(CanvasRenderer, EllipsePolygonAndStrokeCoverTheirOwnShape) {
    SpritePart ellipse;
    ellipse.kind = SpritePart::Kind::Ellipse;
    ellipse.color = Color::hex(0x3377FF);
    SpritePart triangle;
    triangle.kind = SpritePart::Kind::Polygon;
    // Scaled by 200, the base runs along y = -100 and the tip is at (0, 100). At y = 80 the
    // triangle is only 20 units wide, so both upper corners of its box must show the background.
    triangle.points = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0, 0.5f}};
    triangle.color = Color::hex(0x22AA22);
    SpritePart frame = roundedRect(Color::hex(0xAA3333), 0.1f);
    frame.stroke = 0.1f;

    DrawList list;
    list.commands.push_back(imageAt(spriteOf({ellipse}), {-300, 0}, {200, 100}));
    list.commands.push_back(imageAt(spriteOf({triangle}), {0, 0}, {200, 200}));
    list.commands.push_back(imageAt(spriteOf({frame}), {300, 0}, {200, 200}));
    const RgbaImage image = render(list);
    const Rgb background = rgbOf(kBackground);

    EXPECT_TRUE(near(rgbAtCanvas(image, {-300, 0}), rgbOf(ellipse.color)));
    EXPECT_TRUE(near(rgbAtCanvas(image, {-300 + 90, 0}), rgbOf(ellipse.color)));
    // The half axes are 100 and 50, and 0.9² + 0.8² = 1.45 is more than 1, so this point is
    // outside the ellipse.
    EXPECT_TRUE(near(rgbAtCanvas(image, {-300 + 90, 40}), background));  // corner of its box

    EXPECT_TRUE(near(rgbAtCanvas(image, {0, -50}), rgbOf(triangle.color)));
    EXPECT_TRUE(near(rgbAtCanvas(image, {-80, 80}), background));
    EXPECT_TRUE(near(rgbAtCanvas(image, {80, 80}), background));

    // The stroke is 20 units wide inside the edge; the middle stays clear.
    EXPECT_TRUE(near(rgbAtCanvas(image, {300, 0}), background));
    // The frame's left edge is at x = 200 and its stroke reaches x = 220. The point at 210 is in
    // the middle of the stroke, while the one at 230 below is already past it.
    EXPECT_TRUE(near(rgbAtCanvas(image, {300 - 90, 0}), rgbOf(frame.color)));
    EXPECT_TRUE(near(rgbAtCanvas(image, {300, 90}), rgbOf(frame.color)));
    EXPECT_TRUE(near(rgbAtCanvas(image, {300 - 70, 0}), background));
}

TEST(CanvasRenderer, EdgesAreSmoothedOverAboutOnePixel) {
    // The left edge runs through the middle of pixel column 490 and paints it half way.
    SpritePart square = roundedRect(Color::hex(0x000000), 0);
    DrawList list;
    // The left edge is at 0.5 - 50 = -49.5 on the canvas, which is 490.5 in pixels. Without the
    // half-unit shift the edge would fall between two columns and there would be no partly covered
    // pixel to look at.
    list.commands.push_back(imageAt(spriteOf({square}), {0.5f, 0}, {100, 200}));
    const RgbaImage image = render(list);
    const int row = 960;
    const Rgb background = rgbOf(kBackground);
    EXPECT_TRUE(near(rgbAt(image, 491, row), {0, 0, 0}));
    const Rgb edge = rgbAt(image, 490, row);
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(edge[c], background[c] / 2, 8) << c;
    // The column just outside must be untouched and the one just inside fully black, which limits
    // the smoothing to a single column here.
    EXPECT_TRUE(near(rgbAt(image, 489, row), background));
}

TEST(CanvasRenderer, CellsAreWholePixelSquares) {
    // A 3 x 3 checkerboard in a box that is not a whole multiple of three pixels.
    SpritePart code;
    code.kind = SpritePart::Kind::Cells;
    code.cellsWide = 3;
    code.cellsHigh = 3;
    // One entry per cell, 3 x 3 of them, with 1 for a painted cell. The four corner cells are
    // painted, so the ink's bounding box is that of the whole code.
    code.cells = {1, 0, 1, 0, 1, 0, 1, 0, 1};
    code.color = Color::hex(0x000000);
    DrawList list;
    list.background = Color::hex(0xFFFFFF);
    list.commands.push_back(imageAt(spriteOf({code}), {0.3f, 0.4f}, {100, 100}));
    const RgbaImage image = render(list);

    // Only the size and the pattern are fixed by this test. The off-grid centre may be rounded
    // either way, so the cells are measured from wherever the ink starts.
    const InkBox box = inkBox(image, {255, 255, 255}, 0);
    ASSERT_FALSE(box.empty());
    EXPECT_EQ(box.width(), 99);  // 33 whole pixels per cell
    EXPECT_EQ(box.height(), 99);
    for (int y = box.top; y <= box.bottom; ++y) {
        for (int x = box.left; x <= box.right; ++x) {
            // Whole-number division gives the cell's column and row, and cells with an even sum
            // are dark: 40 pixels across and 10 down is column 1, row 0, so light. Tolerating no
            // difference also rules out smoothed cell edges.
            const bool dark = ((x - box.left) / 33 + (y - box.top) / 33) % 2 == 0;
            const Rgb expected = dark ? Rgb{0, 0, 0} : Rgb{255, 255, 255};
            ASSERT_EQ(rgbAt(image, x, y), expected) << x << ", " << y;
        }
    }
}

TEST(CanvasRenderer, LetterboxKeepsTheCanvasCentredAndBarsDarker) {
    struct Case {
        int width, height;
    };
    // The first two windows are wider in shape than the canvas and get bars at the sides. The
    // third fits a 540 x 960 canvas, leaving 220 pixels above and below, and takes the else branch
    // further down.
    for (const Case c : {Case{1000, 1000}, Case{1920, 1080}, Case{540, 1400}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        DrawList list;
        list.commands.push_back(
            imageAt(spriteOf({roundedRect(Color::hex(0x0000FF), 0)}), {0, 0}, {100, 100}));
        list.commands.push_back(  // the canvas's top-left corner
            imageAt(spriteOf({roundedRect(Color::hex(0xFF0000), 0)}), {-520, 940}, {40, 40}));
        const RgbaImage image = render(list, engine::Language::English, c.width, c.height);
        ASSERT_EQ(image.width, c.width);
        const Viewport viewport(c.width, c.height);
        EXPECT_TRUE(near(rgbAt(image, c.width / 2, c.height / 2), {0, 0, 255}));
        // This is the centre of the red square, which spans -540 to -500 and 920 to 960, flush
        // with the canvas corner. Finding it where Viewport says ties the drawing to the same
        // mapping.
        const Vec2 corner = viewport.toPixel({-520, 940});
        EXPECT_TRUE(near(rgbAt(image, static_cast<int>(corner.x), static_cast<int>(corner.y)),
                         {255, 0, 0}));
        const PixelRect canvas = viewport.canvasRect();
        const Rgb bar = rgbOf(CanvasRenderer::barColor(kBackground));
        EXPECT_LT(bar[0], rgbOf(kBackground)[0]);
        if (canvas.x > 0) {
            EXPECT_TRUE(near(rgbAt(image, canvas.x - 1, c.height / 2), bar, 0));
            // The row near the bottom keeps this sample clear of the red square at the top left
            // and the blue one in the middle.
            EXPECT_TRUE(near(rgbAt(image, canvas.x + 1, c.height - 2), rgbOf(kBackground), 0));
        } else {
            EXPECT_TRUE(near(rgbAt(image, c.width / 2, canvas.y - 1), bar, 0));
        }
    }
}

TEST(CanvasRenderer, NothingIsDrawnOverTheBars) {
    DrawList list;
    // At 1920 x 1080 the scale is 0.5625, so this strip would reach 1125 pixels to either side of
    // the centre and cover the whole window width if it were not clipped to the canvas.
    list.commands.push_back(  // far wider than the canvas
        imageAt(spriteOf({roundedRect(Color::hex(0x00FF00), 0)}), {0, 0}, {4000, 100}));
    const RgbaImage image = render(list, engine::Language::English, 1920, 1080);
    const PixelRect canvas = Viewport(1920, 1080).canvasRect();
    EXPECT_TRUE(near(rgbAt(image, canvas.x + 2, 540), {0, 255, 0}));
    EXPECT_TRUE(
        near(rgbAt(image, canvas.x - 2, 540), rgbOf(CanvasRenderer::barColor(kBackground))));
}

TEST(CanvasRenderer, BadNumbersAndBadCellsDrawNothingAndDoNotCrash) {
    const float nan = std::nanf("");
    SpritePart cells;
    cells.kind = SpritePart::Kind::Cells;
    cells.cellsWide = 5;
    cells.cellsHigh = 5;
    cells.cells = {1, 1, 1};  // too few for 5 x 5
    SpritePart polygon;
    polygon.kind = SpritePart::Kind::Polygon;
    polygon.points = {{0, 0}, {1, 1}};  // not a polygon
    DrawList list;
    // Everything in this list is black, so a single painted pixel would show up as ink against the
    // background.
    list.commands.push_back(imageAt(spriteOf({roundedRect(Color::hex(0))}), {nan, 0}, {100, 100}));
    list.commands.push_back(imageAt(spriteOf({roundedRect(Color::hex(0))}), {0, 0}, {nan, 100}));
    list.commands.push_back(imageAt(spriteOf({cells, polygon}), {0, 0}, {100, 100}));
    list.commands.push_back(textAt("x", {nan, nan}, {100, 100}, 40, Color::hex(0)));
    const RgbaImage image = render(list);
    EXPECT_TRUE(inkBox(image, rgbOf(kBackground), 0).empty());
}

}  // namespace
}  // namespace backend

namespace backend {
namespace {

// A window's renderer gets the shapes as SDL triangles instead of the software filler; both
// must paint the same picture (SDL's triangles are drawn here by its software renderer).
TEST(CanvasRenderer, TheTrianglePathPaintsWhatTheSoftwarePathPaints) {
    SpritePart ring;
    ring.kind = SpritePart::Kind::Ellipse;
    ring.stroke = 0.15f;
    ring.color = Color::hex(0x224488);
    SpritePart arrow;
    arrow.kind = SpritePart::Kind::Polygon;
    arrow.points = {{-0.4f, -0.3f}, {0.4f, 0}, {-0.4f, 0.3f}};
    // Partly transparent, so the comparison covers blending as well as shape.
    arrow.color = Color::hex(0xCC3311, 0.8f);
    DrawList list;
    list.commands.push_back(imageAt(spriteOf({roundedRect(Color::hex(0xF2B179)), ring, arrow}),
                                    {-100, 50}, {300, 240}, Color{}, 20));

    const RgbaImage software = render(list, engine::Language::English, 540, 960);
    // The renderer draws into this surface, so the surface is declared first and is destroyed
    // last.
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888));
    RendererPtr triangles(SDL_CreateSoftwareRenderer(surface.get()));
    ASSERT_TRUE(triangles) << SDL_GetError();
    {
        // The inner scope ends the CanvasRenderer before the SDL renderer it draws with. SDL may
        // hold draw calls back in a batch, so the flush has to come before the surface's pixels
        // are read.
        CanvasRenderer renderer(triangles.get(), engine::Language::English);
        renderer.draw(list);
        SDL_RenderFlush(triangles.get());
    }
    RgbaImage viaTriangles{540, 960, std::vector<std::uint8_t>(540 * 960 * 4)};
    // Changes the surface's packed ARGB pixels into the byte order R, G, B, A that RgbaImage
    // holds, so both images can be read with rgbAt.
    SDL_ConvertPixels(540, 960, surface->format->format, surface->pixels, surface->pitch,
                      SDL_PIXELFORMAT_RGBA32, viaTriangles.pixels.data(), 540 * 4);

    // SDL's software triangles snap corners to whole pixels, so edges differ by a pixel; the
    // areas inside must agree.
    long total = 0;
    int far = 0;
    for (int y = 0; y < 960; ++y) {
        for (int x = 0; x < 540; ++x) {
            const int d = distance(rgbAt(software, x, y), rgbAt(viaTriangles, x, y));
            total += d;
            // Counts pixels that differ strongly. The average alone could hide a small misplaced
            // shape, and this count alone could miss a slight shift of colour everywhere.
            far += d > 120;
        }
    }
    EXPECT_LT(static_cast<double>(total) / (540 * 960), 1.0);
    EXPECT_LT(far, 1500);  // about the shapes' outlines, one pixel wide
    // At half scale the image's centre (-100, 50) is pixel (220, 455), inside the arrow. The other
    // two points lie on the ring.
    const std::pair<int, int> inside[] = {{220, 455}, {230, 505}, {185, 410}};
    for (auto [x, y] : inside) {
        EXPECT_TRUE(near(rgbAt(viaTriangles, x, y), rgbAt(software, x, y), 6)) << x << ", " << y;
        // Guards against both paths agreeing only because neither of them painted anything here.
        EXPECT_FALSE(near(rgbAt(software, x, y), rgbOf(kBackground), 30)) << x << ", " << y;
    }
}

}  // namespace
}  // namespace backend
