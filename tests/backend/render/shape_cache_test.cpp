// The shape cache of a software canvas: a shape blended from its record paints exactly what
// filling its mesh paints, and any change of the shape draws it anew.
#include "backend/render/shape_cache.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "backend/render/renderer.h"
#include "backend/render/sdl_handles.h"
#include "support/render_test_support.h"

namespace backend {
namespace {

using engine::Color;
using engine::DrawList;
using engine::SpritePart;
using engine::Vec2;
using namespace backend::testing;

// A software canvas as the window has one, drawing with the shape cache on or off.
struct SoftwareCanvas {
    // The surface must outlive everything that draws into it: the SDL renderer writes to its
    // pixels, and the canvas renderer is given both. With caching off, the same class yields the
    // reference picture the cached one is compared with.
    explicit SoftwareCanvas(bool caching, int width = 540, int height = 960)
        : surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888)),
          target(SDL_CreateSoftwareRenderer(surface.get())),
          renderer(target.get(), engine::Language::English, {}, surface.get()) {
        renderer.setShapeCaching(caching);
    }
    std::vector<std::uint32_t> draw(const DrawList& list) {
        renderer.draw(list);
        // SDL may queue render commands, so the pixels are read only after a flush; without it the
        // copy could miss part of the frame.
        SDL_RenderFlush(target.get());
        return pixels();
    }
    std::vector<std::uint32_t> pixels() const {
        std::vector<std::uint32_t> out(static_cast<std::size_t>(surface->w) * surface->h);
        // Rows are copied one by one because the surface's pitch may be larger than its width in
        // bytes. The result has no padding, so pixel (x, y) is at y * width + x and two canvases
        // compare index by index.
        for (int y = 0; y < surface->h; ++y) {
            std::memcpy(out.data() + static_cast<std::size_t>(y) * surface->w,
                        static_cast<const Uint8*>(surface->pixels) + y * surface->pitch,
                        surface->w * sizeof(std::uint32_t));
        }
        return out;
    }

    // Declaration order matters: members are initialised in this order, and each later one is
    // built from those above it. Destruction runs backwards, so the renderers go before the
    // surface they draw on.
    SurfacePtr surface;
    RendererPtr target;
    CanvasRenderer renderer;
};

// Pixels that differ, and the largest difference of a channel.
struct Difference {
    int pixels = 0;
    int largest = 0;
};

// Both pictures must have the same size, since the loop runs over the first and indexes the second
// with it. For example, 0xFF102030 against 0xFF122030 counts as one pixel with a largest
// difference of 2.
Difference compare(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
    Difference difference;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] == b[i]) continue;
        ++difference.pixels;
        // Shifts 0, 8, 16 and 24 visit the four channels, alpha included. The bytes become signed
        // ints before the subtraction, so a darker first value gives a negative number for abs
        // rather than an unsigned wrap.
        for (int shift = 0; shift < 32; shift += 8) {
            const int d = std::abs(static_cast<int>((a[i] >> shift) & 255) -
                                   static_cast<int>((b[i] >> shift) & 255));
            difference.largest = std::max(difference.largest, d);
        }
    }
    return difference;
}

SpritePart ellipse(Color color, float stroke = 0) {
    SpritePart part;
    part.kind = SpritePart::Kind::Ellipse;
    part.color = color;
    part.stroke = stroke;
    return part;
}

// Takes its part by value, so a freshly made rounded rectangle can be wrapped in place and the
// caller's own part stays as it was.
SpritePart stroked(SpritePart part, float stroke) {
    part.stroke = stroke;
    return part;
}

SpritePart triangle(Color color) {
    SpritePart part;
    part.kind = SpritePart::Kind::Polygon;
    part.points = {{-0.4f, -0.3f}, {0.4f, 0}, {-0.4f, 0.3f}};
    part.color = color;
    return part;
}

// A panel with a tile on it, the tile being the shape under test: the tile's rim blends over
// the panel, as the board's tiles do.
DrawList sceneWith(engine::DrawImage shape) {
    DrawList list;
    list.background = Color::hex(0xFAF3E8);
    list.commands.push_back(
        imageAt(spriteOf({roundedRect(Color::hex(0xBBADA0), 0.05f)}), {0, 0}, {900, 900}));
    // Commands are drawn in list order, so the shape has to follow the panel to blend over it.
    list.commands.push_back(std::move(shape));
    return list;
}

TEST(ShapeCache, ABlendedRecordPaintsWhatFillingPaints) {
    const Color tile = Color::hex(0xF2B179);
    // Every case but the polygon (filled straight each time) is blended from its record.
    const struct {
        std::string name;
        engine::DrawImage shape;
    } cases[] = {
        {"rounded tile", imageAt(spriteOf({roundedRect(tile)}), {-100, 50}, {200, 200})},
        {"tile off the pixel grid",
         imageAt(spriteOf({roundedRect(tile)}), {-100.37f, 50.61f}, {201.3f, 199.7f})},
        {"tile with a shadow and a face",
         imageAt(spriteOf({roundedRect(Color::hex(0x000000, 0.3f)), roundedRect(tile, 0.3f)}),
                 {120, -200}, {180, 180})},
        {"stroked button",
         imageAt(spriteOf({stroked(roundedRect(tile, 0.5f), 0.08f)}), {0, 0}, {400, 120})},
        {"ellipse", imageAt(spriteOf({ellipse(Color::hex(0x3C3A32))}), {30, 30}, {150, 90})},
        {"ring", imageAt(spriteOf({ellipse(Color::hex(0x3C3A32), 0.1f)}), {30, 30}, {150, 150})},
        {"polygon",
         imageAt(spriteOf({triangle(Color::hex(0xCC3311, 0.8f))}), {-200, -300}, {240, 240})},
        {"turned tile", imageAt(spriteOf({roundedRect(tile)}), {50, 80}, {200, 200}, Color{}, 17)},
        {"fading tile",
         imageAt(spriteOf({roundedRect(tile)}), {-100, 50}, {200, 200}, Color{1, 1, 1, 0.45f})},
        {"tile half off the canvas", imageAt(spriteOf({roundedRect(tile)}), {520, 0}, {200, 200})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const DrawList list = sceneWith(c.shape);
        const std::vector<std::uint32_t> expected = SoftwareCanvas(false).draw(list);
        // A new canvas per case starts with no records and zeroed counts, so the blends counted
        // below belong to this case alone.
        SoftwareCanvas cached(true);
        // The first draw fills, the second records, the third blends the records.
        for (int frame = 0; frame < 3; ++frame) {
            // No tolerance is allowed: a record has to reproduce the filled picture bit for bit in
            // all three frames. The largest channel difference is printed just to tell a rounding
            // slip from a misplaced shape.
            const Difference d = compare(cached.draw(list), expected);
            EXPECT_EQ(d.pixels, 0) << "frame " << frame << ", largest " << d.largest;
        }
        const std::size_t expectedBlends = c.name == "polygon" ? 1 : 2;  // the panel's, the shape's
        // A lower bound, because a sprite of several parts, such as the tile with a shadow, may be
        // counted as more than one blend.
        EXPECT_GE(cached.renderer.shapeCounts().blended, expectedBlends);
    }
}

TEST(ShapeCache, APartialRedrawFromRecordsMatchesAFullDraw) {
    const DrawList list =
        sceneWith(imageAt(spriteOf({roundedRect(Color::hex(0xEDC22E))}), {10, 10}, {300, 300}));
    const std::vector<std::uint32_t> expected = SoftwareCanvas(false).draw(list);
    SoftwareCanvas cached(true);
    cached.draw(list);
    // The second draw is what makes the records; after just one, the partial redraw below would
    // not have them to blend from.
    cached.draw(list);
    // Scribble over a region, then redraw only it from the records.
    const PixelRect region{200, 380, 120, 90};
    const SDL_Rect scribble{region.x, region.y, region.w, region.h};
    // Painted straight onto the surface, behind the renderer's back. At half scale the tile spans
    // pixels 200 to 350 across and 400 to 550 down, so the region holds 20 rows of bare panel
    // above it as well as its upper left part.
    SDL_FillRect(cached.surface.get(), &scribble, 0xFF00FF00u);
    cached.renderer.drawRegion(list, region);
    SDL_RenderFlush(cached.target.get());
    // The whole canvas is compared, not just the region: green left inside would show, and so
    // would a rim outside the region that was blended a second time.
    EXPECT_EQ(compare(cached.pixels(), expected).pixels, 0);
}

TEST(ShapeCache, AChangedColourSizeOrPlaceMissesTheCache) {
    // The list holds the tile and no panel, so one draw moves the counts by exactly one.
    const auto tileAt = [](Color color, Vec2 centre, Vec2 size, float turn = 0, float alpha = 1) {
        DrawList list;
        list.background = Color::hex(0xFAF3E8);
        engine::DrawImage tile = imageAt(spriteOf({roundedRect(color)}), centre, size);
        tile.rotationDeg = turn;
        tile.tint.a = alpha;
        list.commands.push_back(std::move(tile));
        return list;
    };
    const DrawList base = tileAt(Color::hex(0xF2B179), {0, 0}, {200, 200});
    // Each case differs from the base in a single property, so a property left out of the cache's
    // key fails under its own name. Some steps are tiny: the shade differs by 1 in blue, the place
    // by a quarter of a unit.
    const struct {
        std::string name;
        DrawList changed;
    } cases[] = {
        {"colour", tileAt(Color::hex(0xF59563), {0, 0}, {200, 200})},
        {"theme-like shade", tileAt(Color::hex(0xF2B17A), {0, 0}, {200, 200})},
        {"size", tileAt(Color::hex(0xF2B179), {0, 0}, {210, 200})},
        {"place", tileAt(Color::hex(0xF2B179), {0.25f, 0}, {200, 200})},
        {"rotation", tileAt(Color::hex(0xF2B179), {0, 0}, {200, 200}, 1.5f)},
        {"fade", tileAt(Color::hex(0xF2B179), {0, 0}, {200, 200}, 0, 0.9f)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SoftwareCanvas cached(true);
        for (int frame = 0; frame < 3; ++frame)
            cached.draw(base);
        const ShapeCache::Counts before = cached.renderer.shapeCounts();
        // The three draws filled, recorded and blended the base. Unless its record is in use by
        // now, a miss of the changed shape would prove nothing.
        ASSERT_EQ(before.blended, 1u);
        const std::vector<std::uint32_t> drawn = cached.draw(c.changed);
        const ShapeCache::Counts after = cached.renderer.shapeCounts();
        // A stale record would raise the blended count here; a miss leaves it alone and adds one
        // fill.
        EXPECT_EQ(after.blended, before.blended);
        EXPECT_EQ(after.filled, before.filled + 1);
        EXPECT_EQ(compare(drawn, SoftwareCanvas(false).draw(c.changed)).pixels, 0);
        // Drawn again, the changed shape is recorded and then blended, never the old record.
        cached.draw(c.changed);
        // This is the third draw of the changed shape, the one that blends, and it must match the
        // first, which was filled.
        EXPECT_EQ(compare(cached.draw(c.changed), drawn).pixels, 0);
        EXPECT_EQ(cached.renderer.shapeCounts().blended, before.blended + 1);
    }
}

TEST(ShapeCache, KeepsWithinItsBoundsDroppingTheLeastRecentlyUsed) {
    ShapeCache cache(2, 1u << 20, 1u << 20);
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, 200, 200, 32, SDL_PIXELFORMAT_ARGB8888));
    const SDL_Rect all{0, 0, 200, 200};
    PolygonFiller filler;
    Mesh mesh;
    int built = 0;
    // A 20-pixel square with its left edge at `left`.
    const auto draw = [&](float left) {
        // The key is what the cache knows a shape by, so it must hold whatever makes the shapes
        // differ. Here that is the left edge alone; the clip and colour are the same for all
        // squares.
        ShapeKey key;
        key.values[0] = left;
        // The callback runs when the cache needs the mesh, so `built` tells a shape made again
        // from one blended from its record.
        cache.draw(*surface, all, all, key, mesh, filler, [&](Mesh& out) {
            ++built;
            out.polygon({{left, -30}, {left + 20, -30}, {left + 20, -10}, {left, -10}},
                        SDL_Color{10, 20, 30, 255}, LocalToOutput{});
        });
        cache.trim();
    };
    // The squares at 10 and 50 are filled and then recorded, 10 is blended, and 90 is filled and
    // recorded. That makes three records for two places, and 50 is the one unused for longest, so
    // it goes.
    for (const float left : {10, 10, 50, 50, 10, 90, 90})
        draw(left);
    EXPECT_EQ(cache.size(), 2u);
    EXPECT_EQ(cache.counts().recorded, 3u);
    const int builtBefore = built;
    draw(10);  // used more recently than the square at 50: kept
    EXPECT_EQ(built, builtBefore);
    draw(50);  // dropped: made again
    EXPECT_EQ(built, builtBefore + 1);
    // One draw was enough to record the square at 50 again, whereas a shape new to the cache is
    // just filled the first time.
    EXPECT_EQ(cache.counts().recorded, 4u);
}

}  // namespace
}  // namespace backend
