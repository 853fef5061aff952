#include "backend/render/polygon_fill.h"

#include <gtest/gtest.h>

#include <set>

#include "backend/render/sdl_handles.h"

namespace backend {
namespace {

using engine::Vec2;

SurfacePtr whiteSurface(int width, int height) {
    SurfacePtr surface(
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    SDL_FillRect(surface.get(), nullptr, 0xFFFFFFFF);
    return surface;
}

Uint32 pixel(const SDL_Surface& surface, int x, int y) {
    return static_cast<const Uint32*>(surface.pixels)[y * surface.pitch / 4 + x];
}

// Output pixels = local pixels with y flipped, around (0, 0).
const LocalToOutput kFlat = LocalToOutput::make({0, 0}, 0);

TEST(PolygonFiller, SharedEdgesPaintEachPixelExactlyOnce) {
    // A fan of half-transparent triangles around an off-grid centre, and a band around it: any
    // pixel painted twice would come out darker, any gap lighter.
    Mesh mesh;
    const Vec2 centre{20.3f, -19.7f};
    Outline ring;
    for (int i = 0; i < 7; ++i) {
        const float angle = static_cast<float>(i) * 0.8975979f;
        ring.push_back(centre + Vec2{std::cos(angle) * 13.1f, std::sin(angle) * 11.7f});
    }
    const SDL_Color grey{0, 0, 0, 128};
    for (std::size_t i = 0; i < ring.size(); ++i) {
        mesh.polygon({centre, ring[i], ring[(i + 1) % ring.size()]}, grey, kFlat);
    }
    Outline outer;
    for (Vec2 point : ring)
        outer.push_back(centre + (point - centre) * 1.5f);
    mesh.band(outer, ring, grey, grey, kFlat);

    SurfacePtr surface = whiteSurface(40, 40);
    PolygonFiller().fill(*surface, SDL_Rect{0, 0, 40, 40}, mesh);
    std::set<Uint32> colours;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 40; ++x)
            colours.insert(pixel(*surface, x, y));
    }
    // White outside; one blend of grey inside.
    EXPECT_EQ(colours.size(), 2u);
    EXPECT_TRUE(colours.count(0xFFFFFFFF));
    EXPECT_EQ(pixel(*surface, 20, 20) & 0xFFFFFF, 0x7F7F7Fu);
}

TEST(PolygonFiller, CoversPixelsWhoseCentresAreInside) {
    // The rectangle from (2.5, 2.5) to (6.5, 5.0): centres on its left and top edges count,
    // those on its right and bottom edges do not, so it covers pixels 2..5 across, 2..4 down.
    Mesh mesh;
    mesh.polygon({{2.5f, -2.5f}, {6.5f, -2.5f}, {6.5f, -5.0f}, {2.5f, -5.0f}},
                 SDL_Color{255, 0, 0, 255}, kFlat);
    SurfacePtr surface = whiteSurface(10, 10);
    PolygonFiller().fill(*surface, SDL_Rect{0, 0, 10, 10}, mesh);
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x) {
            const bool inside = x >= 2 && x <= 5 && y >= 2 && y <= 4;
            EXPECT_EQ(pixel(*surface, x, y), inside ? 0xFFFF0000u : 0xFFFFFFFFu) << x << "," << y;
        }
    }
}

TEST(PolygonFiller, StaysInsideTheClip) {
    Mesh mesh;
    mesh.polygon({{-100, 100}, {100, 100}, {100, -100}, {-100, -100}}, SDL_Color{0, 0, 255, 255},
                 kFlat);
    SurfacePtr surface = whiteSurface(10, 10);
    PolygonFiller().fill(*surface, SDL_Rect{2, 3, 4, 5}, mesh);
    int painted = 0;
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x) {
            const bool inClip = x >= 2 && x < 6 && y >= 3 && y < 8;
            EXPECT_EQ(pixel(*surface, x, y) == 0xFF0000FFu, inClip) << x << "," << y;
            painted += inClip;
        }
    }
    EXPECT_EQ(painted, 20);
}

TEST(PolygonFiller, ColoursRunAcrossAPolygonFromCornerToCorner) {
    // A feathered square whose rim is 20 pixels wide: clear at x = 0, opaque black at x = 20.
    Mesh mesh;
    const Outline inner = roundedRectOutline({50, -50}, {30, 30}, 0, 0);
    const Outline outer = roundedRectOutline({50, -50}, {50, 50}, 0, 0);
    mesh.fillFeathered(inner, outer, SDL_Color{0, 0, 0, 255}, kFlat);
    SurfacePtr surface = whiteSurface(100, 100);
    PolygonFiller().fill(*surface, SDL_Rect{0, 0, 100, 100}, mesh);
    auto grey = [&](int x) { return static_cast<int>(pixel(*surface, x, 50) & 0xFF); };
    EXPECT_NEAR(grey(0), 255 - 255 * 0.5 / 20, 2);
    EXPECT_NEAR(grey(9), 255 - 255 * 9.5 / 20, 2);
    EXPECT_NEAR(grey(15), 255 - 255 * 15.5 / 20, 2);
    EXPECT_EQ(grey(20), 0);
    EXPECT_EQ(grey(50), 0);
    EXPECT_NEAR(grey(99), 255 - 255 * 0.5 / 20, 2);
}

// A letter as the fonts render it (white, its coverage in the alpha byte: clear, opaque and
// every level between), with a few coloured pixels, over a target of random pixels.
struct BlitFixture {
    static constexpr int kSize = 48;
    SurfacePtr letter{
        SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_ARGB8888)};

    BlitFixture() {
        std::uint32_t seed = 12345;
        auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
        auto* pixels = static_cast<Uint32*>(letter->pixels);
        for (int i = 0; i < kSize * kSize; ++i) {
            const Uint32 alpha = i % 5 == 0 ? 0 : i % 5 == 1 ? 255 : next() >> 24;
            pixels[i] = i % 11 == 0 ? next() : (alpha << 24) | 0xFFFFFFu;
        }
    }

    static SurfacePtr target(Uint32 format) {
        SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, format));
        std::uint32_t seed = 777;
        auto* pixels = static_cast<Uint32*>(surface->pixels);
        for (int i = 0; i < 64 * 64; ++i)
            pixels[i] = seed = seed * 1664525u + 1013904223u;
        return surface;
    }
};

// The letter copied the way the window's software renderer copies a text texture.
void copyWithSdl(SDL_Surface& target, SDL_Surface& letter, int x, int y, const SDL_Rect& clip,
                 SDL_Color modulation) {
    RendererPtr renderer(SDL_CreateSoftwareRenderer(&target));
    TexturePtr texture(SDL_CreateTextureFromSurface(renderer.get(), &letter));
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(texture.get(), modulation.r, modulation.g, modulation.b);
    SDL_SetTextureAlphaMod(texture.get(), modulation.a);
    SDL_RenderSetClipRect(renderer.get(), &clip);
    const SDL_Rect destination{x, y, letter.w, letter.h};
    SDL_RenderCopy(renderer.get(), texture.get(), nullptr, &destination);
    SDL_RenderFlush(renderer.get());
}

TEST(ModulatedBlit, WritesTheSamePixelsAsSdlsSoftwareCopy) {
    struct Case {
        const char* name;
        Uint32 format;
        SDL_Color modulation;
    };
    const Case cases[] = {
        {"plain", SDL_PIXELFORMAT_ARGB8888, {255, 255, 255, 255}},
        {"coloured", SDL_PIXELFORMAT_ARGB8888, {200, 100, 50, 255}},
        {"faded", SDL_PIXELFORMAT_ARGB8888, {255, 255, 255, 90}},
        {"coloured and faded", SDL_PIXELFORMAT_ARGB8888, {17, 230, 128, 140}},
        {"plain, no alpha byte", SDL_PIXELFORMAT_XRGB8888, {255, 255, 255, 255}},
        {"coloured, no alpha byte", SDL_PIXELFORMAT_XRGB8888, {200, 100, 50, 128}},
    };
    BlitFixture fixture;
    // Partly outside the target and cut by the clip on two sides: 25 pixels of each row, blended
    // four at a time and one alone.
    const SDL_Rect clip{4, 10, 51, 40};
    for (const Case& c : cases) {
        SurfacePtr expected = BlitFixture::target(c.format);
        SurfacePtr actual = BlitFixture::target(c.format);
        copyWithSdl(*expected, *fixture.letter, 30, -6, clip, c.modulation);
        ASSERT_TRUE(blitModulated(*actual, clip, *fixture.letter, 30, -6, c.modulation)) << c.name;
        int differing = 0;
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x)
                differing += pixel(*actual, x, y) != pixel(*expected, x, y);
        }
        EXPECT_EQ(differing, 0) << c.name;
    }
}

TEST(ModulatedBlit, LeavesOtherFormatsToSdl) {
    BlitFixture fixture;
    SurfacePtr target(SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ABGR8888));
    EXPECT_FALSE(blitModulated(*target, {0, 0, 8, 8}, *fixture.letter, 0, 0, {255, 0, 0, 255}));
}

}  // namespace
}  // namespace backend
