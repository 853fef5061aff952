// Draws the engine's draw list onto any SDL_Renderer: a window's or a software one on a
// surface. The 1080 x 1920 canvas is fitted to the output (letterboxed, bars in a darker
// shade of the background); sprites become anti-aliased triangle meshes, texts cached
// textures. The renderer works in output pixels: do not set a logical size or scale on the
// SDL_Renderer, and destroy this object before the SDL_Renderer.
#pragma once

#include <SDL.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "backend/canvas/viewport.h"
#include "backend/render/fonts.h"
#include "backend/render/mesh.h"
#include "backend/render/polygon_fill.h"
#include "backend/render/shape_cache.h"
#include "backend/render/text_layout.h"
#include "backend/render/texture_cache.h"
#include "engine/render/draw_list.h"

namespace backend {

class CanvasRenderer {
public:
    // `onError` hears font problems once each (e.g. no CJK font installed); texts are then
    // left out and everything else is still drawn. When `target` is a software renderer made
    // with SDL_CreateSoftwareRenderer, pass its surface as `softwareSurface`: shapes are then
    // filled straight into it, many times faster than SDL's software triangles.
    CanvasRenderer(SDL_Renderer* target, engine::Language language, ErrorSink onError = {},
                   SDL_Surface* softwareSurface = nullptr);
    ~CanvasRenderer();
    CanvasRenderer(const CanvasRenderer&) = delete;
    CanvasRenderer& operator=(const CanvasRenderer&) = delete;

    void setLanguage(engine::Language language) { language_ = language; }
    engine::Language language() const { return language_; }

    // Draws the whole output: bars, canvas background, then the commands in order. The caller
    // presents (window) or reads the pixels (surface).
    void draw(const engine::DrawList& list);
    // Draws only the pixels inside `region` (output pixels) and leaves the others as they are:
    // for a window whose picture changed in one place. `list` needs only the commands that
    // can paint there.
    void drawRegion(const engine::DrawList& list, const PixelRect& region);
    // The same with only the commands at positions `only` (in order) of `list`.
    void drawRegion(const engine::DrawList& list, const PixelRect& region,
                    std::span<const std::size_t> only);

    // The canvas placement on the target's current output size.
    Viewport viewport() const;

    // The output pixels `text` covers when drawn now (empty when it draws nothing); makes and
    // caches its texture as draw() would. A window uses it to redraw only what changed.
    PixelRect textBounds(const engine::DrawText& text);

    FontLibrary& fonts() { return fonts_; }

    // How many text and glyph textures were made since creation (each one a cache miss).
    std::size_t texturesMade() const { return texturesMade_; }

    // Whether a software canvas keeps the shapes it rasterised to blend them again (on by
    // default; the picture is the same either way), and what that cache did so far.
    void setShapeCaching(bool on) { shapes_.setEnabled(on); }
    const ShapeCache::Counts& shapeCounts() const { return shapes_.counts(); }

    // The colour of the bars around the canvas for a given background.
    static engine::Color barColor(engine::Color background);

private:
    struct TextKey {
        std::string text;
        std::uint32_t rgb;
        float fontSize;
        int pixelsPerUnitQ;  // pixels per canvas unit x kScaleSteps
        int wrapWidth;
        engine::TextAlign align;
        bool bold;
        bool balance;
        engine::Language language;
        friend bool operator==(const TextKey&, const TextKey&) = default;
    };
    struct TextKeyHash {
        std::size_t operator()(const TextKey& key) const;
    };
    struct GlyphKey {
        std::string text;
        int pixels;
        bool bold;
        engine::Language language;
        friend bool operator==(const GlyphKey&, const GlyphKey&) = default;
    };
    struct GlyphKeyHash {
        std::size_t operator()(const GlyphKey& key) const;
    };

    void drawImage(const engine::DrawImage& image, const Viewport& viewport);
    void drawPart(const engine::SpritePart& part, const engine::DrawImage& image,
                  engine::Vec2 sizePx, const LocalToOutput& transform);
    static ShapeKey shapeKey(const engine::SpritePart& part, SDL_Color color, engine::Vec2 sizePx,
                             const LocalToOutput& transform);
    // A filled or stroked shape whose outline, grown by an offset, `outline` makes.
    template <typename MakeOutline>
    void drawShape(const engine::SpritePart& part, engine::Vec2 half, SDL_Color color,
                   const LocalToOutput& transform, MakeOutline outline);
    void drawRoundedRect(const engine::SpritePart& part, engine::Vec2 centre, engine::Vec2 half,
                         SDL_Color color, const LocalToOutput& transform);
    void drawEllipse(const engine::SpritePart& part, engine::Vec2 centre, engine::Vec2 half,
                     SDL_Color color, const LocalToOutput& transform);
    void drawPolygon(const engine::SpritePart& part, engine::Vec2 sizePx, SDL_Color color,
                     const LocalToOutput& transform);
    void drawGlyph(const engine::SpritePart& part, engine::Vec2 centre, engine::Vec2 half,
                   SDL_Color color, const LocalToOutput& transform, float rotationDeg);
    void drawCells(const engine::SpritePart& part, engine::Vec2 centre, engine::Vec2 half,
                   SDL_Color color, const LocalToOutput& transform);
    void drawText(const engine::DrawText& text, const Viewport& viewport);
    static std::optional<SDL_Rect> textDestination(const engine::DrawText& text,
                                                   const Viewport& viewport,
                                                   const CachedTexture& texture);

    const CachedTexture* glyphTexture(const std::string& text, int pixels, bool bold);
    const CachedTexture* textTexture(const engine::DrawText& text, const Viewport& viewport);
    TexturePtr makeTexture(SDL_Surface* surface);
    void flushMesh();

    void drawWithin(const engine::DrawList& list, const PixelRect* region,
                    const std::span<const std::size_t>* only);
    void drawCommand(const engine::DrawCommand& command, const Viewport& viewport);
    void fillBackground(const Viewport& viewport, engine::Color background,
                        const PixelRect* region);
    // An opaque rectangle inside the output.
    void fillOpaque(const SDL_Rect& rect, SDL_Color color);

    SDL_Renderer* target_;
    SDL_Surface* softwareSurface_;
    SDL_Rect clip_{};
    SDL_Rect canvas_{};
    PolygonFiller filler_;
    ShapeCache shapes_;
    engine::Language language_;
    FontLibrary fonts_;
    Mesh mesh_;
    std::array<Outline, 4> outlines_;  // scratch of the shapes, reused frame after frame
    Outline points_;
    std::vector<SDL_Rect> rects_;
    TextureCache<TextKey, TextKeyHash> texts_;
    TextureCache<GlyphKey, GlyphKeyHash> glyphs_;
    std::vector<engine::TextRun> runs_;  // the runs of the text being laid out
    TextLayoutScratch layoutScratch_;
    TextKey textLookup_{};  // the keys of the last lookups, filled in place
    GlyphKey glyphLookup_{};
    std::size_t texturesMade_ = 0;
};

}  // namespace backend
