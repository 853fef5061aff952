/*
 * Turns a draw list into pixels through an SDL renderer, writing part of them straight into a
 * software surface when there is one. A frame trims the caches, paints bars and background, then
 * takes the commands in order: image parts gather as polygons in mesh_ or are drawn from caches,
 * and texts are copied from cached textures. Because mesh_ is painted late, whatever draws by
 * another route calls flushMesh() first, and SDL's queue is flushed before the surface is written
 * directly. Lookup keys, outlines, points and rectangles are members reused between calls, so
 * drawing is not reentrant.
 */
#include "backend/render/renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

#include "backend/render/text_layout.h"
#include "backend/text/utf8.h"
#include "engine/ui/markup.h"

namespace backend {
namespace {

using engine::Color;
using engine::SpritePart;
using engine::Vec2;

// Bounds of the texture caches: a few screens' worth of texts and every letter size in use.
constexpr std::size_t kMaxTexts = 192;
// Counted in pixels: 25,165,824, about twelve full-HD canvases.
constexpr std::size_t kMaxTextPixels = 24u << 20;
constexpr std::size_t kMaxGlyphs = 256;
constexpr std::size_t kMaxGlyphPixels = 8u << 20;
// Bounds of the shape cache: a few screens' worth of tiles, buttons and panels; a shape larger
// than a quarter of a full-HD canvas is filled straight.
constexpr std::size_t kMaxShapes = 512;
constexpr std::size_t kMaxShapePixels = 6u << 20;
// 524,288 pixels, just above the 518,400 of a quarter of 1920 x 1080.
constexpr std::size_t kMaxShapeEntryPixels = 1u << 19;
// Text scales are rounded to 1/kScaleSteps of a pixel per canvas unit before they form a key.
constexpr float kScaleSteps = 1024;

Uint8 channelByte(float value) {
    return static_cast<Uint8>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

SDL_Color toSdl(Color color) {
    return {channelByte(color.r), channelByte(color.g), channelByte(color.b), channelByte(color.a)};
}

Color times(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

void setDrawColor(SDL_Renderer* target, SDL_Color color) {
    SDL_SetRenderDrawColor(target, color.r, color.g, color.b, color.a);
    // An opaque colour simply replaces what is there, so blending is switched on only for alpha
    // below 255.
    SDL_SetRenderDrawBlendMode(target, color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
}

void hashCombine(std::size_t& seed, std::size_t value) {
    // The shifted seed makes the result depend on the order of the values, so that two fields
    // exchanging their values do not simply cancel out.
    seed ^= value + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2);
}

// The horizontal middle of the letters' ink, in pixels from the left of their rendered box.
float inkCentre(TTF_Font* font, const std::string& text, int renderedWidth) {
    const std::vector<char32_t> codePoints = decodeUtf8(text);
    int firstMinX = 0, lastMaxX = 0, lastAdvance = 0, unused = 0;
    if (codePoints.empty() ||
        TTF_GlyphMetrics32(font, codePoints.front(), &firstMinX, &unused, &unused, &unused,
                           &unused) != 0 ||
        TTF_GlyphMetrics32(font, codePoints.back(), &unused, &lastMaxX, &unused, &unused,
                           &lastAdvance) != 0) {
        // Without code points or metrics the middle of the box stands in for the middle of the
        // ink.
        return renderedWidth / 2.0f;
    }
    const float inkLeft = static_cast<float>(firstMinX);
    // The last letter is taken to start one advance before the right side of the box. With a box
    // 50 wide, a last advance of 12 and a last maximum of 10, the ink ends at 48; if it starts at
    // 4, its centre is 26 rather than 25.
    const float inkRight = static_cast<float>(renderedWidth - lastAdvance + lastMaxX);
    return inkRight > inkLeft ? (inkLeft + inkRight) / 2 : renderedWidth / 2.0f;
}

}  // namespace

// Mixes in the fields textTexture() fills. The text's alpha is not among them, because drawText()
// applies it to the finished texture.
std::size_t CanvasRenderer::TextKeyHash::operator()(const TextKey& key) const {
    std::size_t seed = std::hash<std::string>{}(key.text);
    hashCombine(seed, key.rgb);
    hashCombine(seed, std::hash<float>{}(key.fontSize));
    hashCombine(seed, static_cast<std::size_t>(key.pixelsPerUnitQ));
    hashCombine(seed, static_cast<std::size_t>(key.wrapWidth));
    hashCombine(seed, static_cast<std::size_t>(key.align));
    hashCombine(seed, key.bold);
    hashCombine(seed, key.balance);
    hashCombine(seed, static_cast<std::size_t>(key.language));
    return seed;
}

// Has no colour to mix in: letters are rendered white and tinted when drawn, so one texture serves
// them in every colour.
std::size_t CanvasRenderer::GlyphKeyHash::operator()(const GlyphKey& key) const {
    std::size_t seed = std::hash<std::string>{}(key.text);
    hashCombine(seed, static_cast<std::size_t>(key.pixels));
    hashCombine(seed, key.bold);
    hashCombine(seed, static_cast<std::size_t>(key.language));
    return seed;
}

// A null `softwareSurface` sends all drawing through SDL. Otherwise it must be the surface
// `target` draws to, since direct writes and SDL's own drawing are layered on each other in
// painting order.
CanvasRenderer::CanvasRenderer(SDL_Renderer* target, engine::Language language, ErrorSink onError,
                               SDL_Surface* softwareSurface)
    : target_(target),
      softwareSurface_(softwareSurface),
      shapes_(kMaxShapes, kMaxShapePixels, kMaxShapeEntryPixels),
      language_(language),
      fonts_(std::move(onError)),
      texts_(kMaxTexts, kMaxTextPixels),
      glyphs_(kMaxGlyphs, kMaxGlyphPixels) {}

CanvasRenderer::~CanvasRenderer() = default;

// Darkens the channels by a fifth, 0.5 becoming 0.4, and makes the result opaque whatever the
// background's alpha.
Color CanvasRenderer::barColor(Color background) {
    constexpr float kShade = 0.8f;
    return {background.r * kShade, background.g * kShade, background.b * kShade, 1};
}

// Asks SDL on each call, so a resized output is picked up by the next frame.
Viewport CanvasRenderer::viewport() const {
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(target_, &width, &height);
    return Viewport(width, height);
}

void CanvasRenderer::draw(const engine::DrawList& list) {
    drawWithin(list, nullptr, nullptr);
}

void CanvasRenderer::drawRegion(const engine::DrawList& list, const PixelRect& region) {
    drawWithin(list, &region, nullptr);
}

// Paints only the commands whose indices are in `only`, in the order given there. Overlapping
// commands therefore need their indices in list order to look as they do in a full draw.
void CanvasRenderer::drawRegion(const engine::DrawList& list, const PixelRect& region,
                                std::span<const std::size_t> only) {
    drawWithin(list, &region, &only);
}

void CanvasRenderer::drawWithin(const engine::DrawList& list, const PixelRect* region,
                                const std::span<const std::size_t>* only) {
    const Viewport view = viewport();
    // Trimming comes before the commands, while no drawing method holds a pointer to a cached
    // texture.
    texts_.trim();
    glyphs_.trim();
    shapes_.trim();
    mesh_.clear();

    // This has to come first: it sets clip_ and canvas_, which the commands rely on. It leaves the
    // renderer clipped to the region, bars included, so the next line narrows that to the canvas.
    fillBackground(view, list.background, region);
    SDL_RenderSetClipRect(target_, &clip_);
    if (only) {
        for (const std::size_t index : *only) {
            // An index past the end of the list is skipped.
            if (index < list.commands.size()) drawCommand(list.commands[index], view);
        }
    } else {
        for (const engine::DrawCommand& command : list.commands)
            drawCommand(command, view);
    }
    // The geometry still gathered must be painted while the renderer's clip rectangle is set, as
    // SDL's geometry call depends on it.
    flushMesh();
    SDL_RenderSetClipRect(target_, nullptr);
}

// A command that is neither an image nor a text draws nothing.
void CanvasRenderer::drawCommand(const engine::DrawCommand& command, const Viewport& viewport) {
    if (const auto* image = std::get_if<engine::DrawImage>(&command)) {
        drawImage(*image, viewport);
    } else if (const auto* text = std::get_if<engine::DrawText>(&command)) {
        drawText(*text, viewport);
    }
}

// The canvas in the background colour, and bars in a darker shade on the sides it leaves;
// with a `region`, only inside it.
void CanvasRenderer::fillBackground(const Viewport& viewport, Color background,
                                    const PixelRect* region) {
    const PixelRect canvas = viewport.canvasRect();
    clip_ = {canvas.x, canvas.y, canvas.w, canvas.h};
    // canvas_ keeps the whole canvas even when a region narrows clip_ below; the shape cache is
    // given both.
    canvas_ = clip_;
    SDL_Rect only{0, 0, viewport.outputWidth(), viewport.outputHeight()};
    if (region) {
        only = {region->x, region->y, std::max(region->w, 0), std::max(region->h, 0)};
        SDL_Rect inside{};
        // A region that misses the canvas leaves an empty clip, and the canvas fill then returns
        // at once.
        if (!SDL_IntersectRect(&clip_, &only, &inside)) inside = {only.x, only.y, 0, 0};
        clip_ = inside;
    }
    const int width = viewport.outputWidth(), height = viewport.outputHeight();
    // The side bars take the full height and the other two only the canvas's width, so the corners
    // are not filled twice. For a 1440 x 1080 canvas at x = 240 in a 1920 x 1080 output, the sides
    // are 240 wide and the top and bottom have no height, so the intersection below drops them.
    const SDL_Rect bars[] = {
        {0, 0, canvas.x, height},
        {canvas.x + canvas.w, 0, width - canvas.x - canvas.w, height},
        {canvas.x, 0, canvas.w, canvas.y},
        {canvas.x, canvas.y + canvas.h, canvas.w, height - canvas.y - canvas.h},
    };
    // Bars are also cut to `only` one by one, because the software fill does not go through SDL's
    // clip.
    SDL_RenderSetClipRect(target_, &only);
    const SDL_Color barShade = toSdl(barColor(background));
    for (const SDL_Rect& bar : bars) {
        SDL_Rect shown{};
        if (SDL_IntersectRect(&bar, &only, &shown)) fillOpaque(shown, barShade);
    }
    // The canvas is filled opaque whatever alpha the list gives, so nothing of the previous frame
    // shows through.
    background.a = 1;
    fillOpaque(clip_, toSdl(background));
}

// The caller must already have cut `rect` to the area it may paint: on a software canvas the fill
// is clipped only to the surface, not to the renderer's clip rectangle. SDL's queue is flushed
// there first, or older queued drawing would land on top of the fill.
void CanvasRenderer::fillOpaque(const SDL_Rect& rect, SDL_Color color) {
    if (rect.w <= 0 || rect.h <= 0) return;
    if (!softwareSurface_) {
        setDrawColor(target_, color);
        SDL_RenderFillRect(target_, &rect);
        return;
    }
    // The same pixel value as SDL's fill, written so that it stays in the cache for the shapes
    // drawn over it.
    SDL_RenderFlush(target_);
    fillSurfaceRect(*softwareSurface_, rect,
                    SDL_MapRGBA(softwareSurface_->format, color.r, color.g, color.b, 255));
}

// Paints the gathered polygons and leaves mesh_ empty. Call it before painting by any other route,
// or shapes that belong underneath would appear on top.
void CanvasRenderer::flushMesh() {
    if (mesh_.empty()) return;
    if (softwareSurface_) {
        // SDL's queued drawing must land first, to keep the painting order.
        SDL_RenderFlush(target_);
        filler_.fill(*softwareSurface_, clip_, mesh_);
    } else {
        // SDL draws triangles, so it gets the polygons as fans; the software filler takes the mesh
        // as it is, and needs clip_ passed in because it bypasses SDL's clip.
        const std::vector<int>& indices = mesh_.fanIndices();
        SDL_SetRenderDrawBlendMode(target_, SDL_BLENDMODE_BLEND);
        SDL_RenderGeometry(target_, nullptr, mesh_.vertices().data(),
                           static_cast<int>(mesh_.vertices().size()), indices.data(),
                           static_cast<int>(indices.size()));
    }
    mesh_.clear();
}

// The pixels are copied, so the surface stays the caller's. The result can be null, and
// texturesMade_ counts that attempt too.
TexturePtr CanvasRenderer::makeTexture(SDL_Surface* surface) {
    TexturePtr texture(SDL_CreateTextureFromSurface(target_, surface));
    if (texture) SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    ++texturesMade_;
    return texture;
}

void CanvasRenderer::drawImage(const engine::DrawImage& image, const Viewport& viewport) {
    if (!image.sprite || image.tint.a <= 0) return;
    const Vec2 sizePx = image.size * viewport.scale();
    const Vec2 centre = viewport.toPixel(image.centre);
    // One test covers them all: a NaN or infinity in any term leaves the sum not finite. Without
    // it such values would reach the rounding to whole pixels.
    if (!std::isfinite(sizePx.x + sizePx.y + centre.x + centre.y + image.rotationDeg)) return;
    const LocalToOutput transform = LocalToOutput::make(centre, image.rotationDeg);
    for (const SpritePart& part : image.sprite->parts)
        drawPart(part, image, sizePx, transform);
}

void CanvasRenderer::drawPart(const SpritePart& part, const engine::DrawImage& image, Vec2 sizePx,
                              const LocalToOutput& transform) {
    // Part colour and tint multiply, alpha included: 0.5 times 0.5 gives 0.25, which is byte 64. A
    // product that rounds to 0 is skipped.
    const SDL_Color color = toSdl(times(part.color, image.tint));
    if (color.a == 0) return;
    // Parts are placed in fractions of the image's size: a centre at 0.25 in an image 200 pixels
    // wide lies 50 pixels from its middle.
    const Vec2 centre{part.centre.x * sizePx.x, part.centre.y * sizePx.y};
    // A negative image size mirrors where the parts sit, but half extents must stay positive for
    // the outlines.
    const Vec2 half{std::abs(part.size.x * sizePx.x) / 2, std::abs(part.size.y * sizePx.y) / 2};
    if (!std::isfinite(centre.x + centre.y + half.x + half.y)) return;
    const bool roundShape =
        part.kind == SpritePart::Kind::RoundedRect || part.kind == SpritePart::Kind::Ellipse;
    if (softwareSurface_ && roundShape) {
        // Rasterised once and blended from the cache while it stays the same.
        flushMesh();
        SDL_RenderFlush(target_);
        const ShapeKey key = shapeKey(part, color, sizePx, transform);
        // The callback builds the shape in mesh_, the very mesh handed over, so it ignores its
        // argument. The flushMesh() above has left mesh_ empty for it; otherwise earlier geometry
        // would be recorded as part of this shape.
        shapes_.draw(*softwareSurface_, clip_, canvas_, key, mesh_, filler_, [&](Mesh&) {
            if (part.kind == SpritePart::Kind::RoundedRect) {
                drawRoundedRect(part, centre, half, color, transform);
            } else {
                drawEllipse(part, centre, half, color, transform);
            }
        });
        return;
    }
    // Rounded rectangles and ellipses get here only without a software surface. Their polygons
    // then stay in mesh_, so that parts and images in a row can go to SDL in one call.
    switch (part.kind) {
        case SpritePart::Kind::RoundedRect:
            drawRoundedRect(part, centre, half, color, transform);
            break;
        case SpritePart::Kind::Ellipse:
            drawEllipse(part, centre, half, color, transform);
            break;
        case SpritePart::Kind::Polygon:
            drawPolygon(part, sizePx, color, transform);
            break;
        case SpritePart::Kind::Glyph:
            drawGlyph(part, centre, half, color, transform, image.rotationDeg);
            break;
        case SpritePart::Kind::Cells:
            drawCells(part, centre, half, color, transform);
            break;
    }
    // On a software canvas each part's mesh is painted (and cached) on its own.
    if (softwareSurface_) flushMesh();
}

// Gathers what drawRoundedRect() and drawEllipse() work from: the part's geometry, the image's
// size in pixels and the transform. Any further input they come to use must be added here, or
// shapes that differ would share a key.
ShapeKey CanvasRenderer::shapeKey(const SpritePart& part, SDL_Color color, Vec2 sizePx,
                                  const LocalToOutput& transform) {
    ShapeKey key;
    key.kind = static_cast<std::uint32_t>(part.kind);
    // Red ends up in the top byte and alpha in the lowest: (255, 128, 0, 64) packs to 0xFF800040.
    key.rgba = (Uint32{color.r} << 24) | (Uint32{color.g} << 16) | (Uint32{color.b} << 8) | color.a;
    key.values = {part.centre.x,      part.centre.y,      part.size.x,        part.size.y,
                  part.cornerRadius,  part.stroke,        sizePx.x,           sizePx.y,
                  transform.centre.x, transform.centre.y, transform.cosAngle, transform.sinAngle};
    return key;
}

namespace {

// A band `width` pixels wide just inside a shape's edge, feathered on both sides. `outline`
// makes the shape grown by a given number of pixels into the outline it is given.
template <typename MakeOutline>
void strokeFeathered(Mesh& mesh, std::array<Outline, 4>& outlines, float width, SDL_Color color,
                     const LocalToOutput& transform, MakeOutline outline) {
    // The same colour with no alpha, so that the feather changes only in opacity and not in hue.
    SDL_Color clear = color;
    clear.a = 0;
    // At a width of 1 the offsets of `edge` and `innerEdge` are both -0.5 and only the two
    // feathers remain. Anything thinner would put the inner edge outside the outer one.
    width = std::max(width, 1.0f);
    auto& [outside, edge, innerEdge, inside] = outlines;
    // A width of 3 gives the offsets 0.5, -0.5, -2.5 and -3.5. The feathers are centred on 0 and
    // -3, so the band looks 3 pixels wide.
    outline(0.5f, outside);
    outline(-0.5f, edge);
    outline(0.5f - width, innerEdge);
    outline(-0.5f - width, inside);
    mesh.band(outside, edge, clear, color, transform);
    mesh.band(edge, innerEdge, color, color, transform);
    mesh.band(innerEdge, inside, color, clear, transform);
}

}  // namespace

// Draws a ring when the part has a stroke and a filled shape otherwise. `outline` is called with
// an offset in pixels, positive outwards, and the outline to fill in.
template <typename MakeOutline>
void CanvasRenderer::drawShape(const SpritePart& part, Vec2 half, SDL_Color color,
                               const LocalToOutput& transform, MakeOutline outline) {
    const float minSide = 2 * std::min(half.x, half.y);
    if (part.stroke > 0) {
        // The stroke is a fraction of the shorter side, at most half of it, where the ring closes
        // up. On a 100 x 40 shape a stroke of 0.1 is 4 pixels and the limit is 20.
        strokeFeathered(mesh_, outlines_, std::min(part.stroke * minSide, minSide / 2), color,
                        transform, outline);
    } else {
        // One outline half a pixel inside the edge and one half a pixel outside, so the one-pixel
        // feather straddles the true edge.
        outline(-0.5f, outlines_[0]);
        outline(0.5f, outlines_[1]);
        mesh_.fillFeathered(outlines_[0], outlines_[1], color, transform);
    }
}

void CanvasRenderer::drawRoundedRect(const SpritePart& part, Vec2 centre, Vec2 half,
                                     SDL_Color color, const LocalToOutput& transform) {
    // The radius is a fraction of the shorter side: 0.25 on an 80 x 40 rectangle is 10 pixels, and
    // 0.5 rounds the short ends completely.
    const float radius = part.cornerRadius * 2 * std::min(half.x, half.y);
    drawShape(part, half, color, transform, [&](float offset, Outline& out) {
        roundedRectOutline(centre, half, radius, offset, out);
    });
}

void CanvasRenderer::drawEllipse(const SpritePart& part, Vec2 centre, Vec2 half, SDL_Color color,
                                 const LocalToOutput& transform) {
    drawShape(part, half, color, transform,
              [&](float offset, Outline& out) { ellipseOutline(centre, half, offset, out); });
}

void CanvasRenderer::drawPolygon(const SpritePart& part, Vec2 sizePx, SDL_Color color,
                                 const LocalToOutput& transform) {
    // Fewer than three points enclose no area.
    if (part.points.size() < 3) return;
    points_.clear();
    // The points are fractions of the whole image's size, not of the part's; the part's own centre
    // and size play no role here.
    for (Vec2 point : part.points)
        points_.push_back({point.x * sizePx.x, point.y * sizePx.y});
    offsetPolygon(points_, -0.5f, outlines_[0]);
    offsetPolygon(points_, 0.5f, outlines_[1]);
    mesh_.fillFeathered(outlines_[0], outlines_[1], color, transform);
}

// Finds or renders a text in white at the given pixel size. When the font or the rendering fails,
// an entry without a texture is stored, so the attempt is not repeated while that entry is cached;
// callers must check for it.
const CachedTexture* CanvasRenderer::glyphTexture(const std::string& text, int pixels, bool bold) {
    GlyphKey& key = glyphLookup_;
    key.text = text;
    key.pixels = pixels;
    key.bold = bold;
    key.language = language_;
    if (const CachedTexture* cached = glyphs_.find(key)) return cached;
    CachedTexture entry;
    // Measured first: it may set the shared face to another size.
    const float capHeight = fonts_.capHeightRatio(language_, bold) * pixels;
    if (TTF_Font* font = fonts_.font(language_, bold, pixels)) {
        SurfacePtr surface(
            TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255}));
        if (surface) {
            entry.texture = makeTexture(surface.get());
            // Smooth sampling for turned letters; upright ones are copied pixel for pixel.
            if (entry.texture) SDL_SetTextureScaleMode(entry.texture.get(), SDL_ScaleModeLinear);
            // The sizes and anchors are read before the surface may be moved into the entry.
            entry.width = surface->w;
            entry.height = surface->h;
            entry.anchorX = inkCentre(font, text, surface->w);
            // The anchor is the middle of a capital letter, measured from the top of the box: with
            // an ascent of 40 and capitals 30 high it lies 25 down.
            entry.anchorY = static_cast<float>(TTF_FontAscent(font)) - capHeight / 2;
            // A software canvas blends upright letters from the pixels itself (see drawGlyph).
            if (softwareSurface_) entry.pixels = std::move(surface);
        }
    }
    return glyphs_.insert(key, std::move(entry));
}

void CanvasRenderer::drawGlyph(const SpritePart& part, Vec2 centre, Vec2 half, SDL_Color color,
                               const LocalToOutput& transform, float rotationDeg) {
    if (part.text.empty()) return;
    // The part's height is the height of a capital letter.
    const float capHeight = 2 * half.y;
    const float ratio = fonts_.capHeightRatio(language_, part.bold);
    // Works back from the height of a capital to the font size: 35 pixels at a ratio of 0.7 ask
    // for size 50. Sizes above kMaxFontPixels are held there, so a huge letter comes out smaller
    // than its part.
    const int pixels = std::min(static_cast<int>(std::lround(capHeight / ratio)), kMaxFontPixels);
    if (pixels < 1) return;
    const CachedTexture* glyph = glyphTexture(part.text, pixels, part.bold);
    if (!glyph || !glyph->texture) return;
    flushMesh();
    // The texture is shared by letters of different colours, so colour and alpha have to be set
    // anew before each copy.
    SDL_SetTextureColorMod(glyph->texture.get(), color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(glyph->texture.get(), color.a);
    const SDL_FPoint at = transform.apply(centre);
    if (transform.rotated()) {
        const SDL_FRect destination{at.x - glyph->anchorX, at.y - glyph->anchorY,
                                    static_cast<float>(glyph->width),
                                    static_cast<float>(glyph->height)};
        const SDL_FPoint pivot{glyph->anchorX, glyph->anchorY};
        // SDL turns clockwise for a positive angle, hence the minus sign. The pivot is the anchor,
        // which keeps the middle of the letters in place as they turn.
        SDL_RenderCopyExF(target_, glyph->texture.get(), nullptr, &destination, -rotationDeg,
                          &pivot, SDL_FLIP_NONE);
    } else {
        // Whole-pixel placement keeps the letters as sharp as they were rendered.
        const SDL_Rect destination{static_cast<int>(std::lround(at.x - glyph->anchorX)),
                                   static_cast<int>(std::lround(at.y - glyph->anchorY)),
                                   glyph->width, glyph->height};
        // The same pixels as SDL's software copy, several times faster.
        if (softwareSurface_ && glyph->pixels) {
            // The blit writes to the surface at once, so SDL's queued drawing has to land first.
            // If the blit declines the formats, the SDL copy below draws the letters instead.
            SDL_RenderFlush(target_);
            if (blitModulated(*softwareSurface_, clip_, *glyph->pixels, destination.x,
                              destination.y, color)) {
                return;
            }
        }
        SDL_RenderCopy(target_, glyph->texture.get(), nullptr, &destination);
    }
}

void CanvasRenderer::drawCells(const SpritePart& part, Vec2 centre, Vec2 half, SDL_Color color,
                               const LocalToOutput& transform) {
    const int wide = part.cellsWide, high = part.cellsHigh;
    // The loops index `cells` by row * wide + column, so a grid of any other size would be read
    // out of bounds.
    if (wide <= 0 || high <= 0 || part.cells.size() != static_cast<std::size_t>(wide * high)) {
        return;
    }
    if (transform.rotated()) {
        // A turned code cannot sit on the pixel grid; draw its cells as plain quads.
        const Vec2 cell{2 * half.x / wide, 2 * half.y / high};
        // Local y grows upwards and row 0 is the top one, so the lower edge of a row lies (row +
        // 1) cells below this corner.
        const Vec2 topLeft{centre.x - half.x, centre.y + half.y};
        for (int row = 0; row < high; ++row) {
            for (int column = 0; column < wide; ++column) {
                if (!part.cells[row * wide + column]) continue;
                const Vec2 corner{topLeft.x + column * cell.x, topLeft.y - (row + 1) * cell.y};
                mesh_.polygon(
                    {corner, corner + Vec2{cell.x, 0}, corner + cell, corner + Vec2{0, cell.y}},
                    color, transform);
            }
        }
        return;
    }
    // Every cell the same whole number of pixels, so the code stays crisp and readable.
    const int cellPixels =
        std::max(1, static_cast<int>(std::floor(std::min(2 * half.x / wide, 2 * half.y / high))));
    // The whole-pixel grid is centred in the part: 25 cells across 110 pixels get 4 pixels each,
    // 100 in all, leaving 5 on either side. Cells are never smaller than 1 pixel, so a very small
    // part is overrun by its grid.
    const SDL_FPoint middle = transform.apply(centre);
    const int left = static_cast<int>(std::lround(middle.x - wide * cellPixels / 2.0f));
    const int top = static_cast<int>(std::lround(middle.y - high * cellPixels / 2.0f));
    rects_.clear();
    for (int row = 0; row < high; ++row) {
        // Both branches move `column` on themselves. Set cells side by side become one rectangle:
        // the row 1 1 0 1 gives one that is two cells wide and one that is one cell wide.
        for (int column = 0; column < wide;) {
            if (!part.cells[row * wide + column]) {
                ++column;
                continue;
            }
            const int start = column;
            while (column < wide && part.cells[row * wide + column])
                ++column;
            rects_.push_back({left + start * cellPixels, top + row * cellPixels,
                              (column - start) * cellPixels, cellPixels});
        }
    }
    if (rects_.empty()) return;
    flushMesh();
    setDrawColor(target_, color);
    SDL_RenderFillRects(target_, rects_.data(), static_cast<int>(rects_.size()));
}

// Finds or renders the texture of a text at the viewport's current scale. Whatever affects the
// rendering has to be in the key, or one text would be shown with another's look.
const CachedTexture* CanvasRenderer::textTexture(const engine::DrawText& text,
                                                 const Viewport& viewport) {
    const float pixelsPerUnit = std::abs(text.scale) * viewport.scale();
    // Rounding lets nearly equal scales share a texture: 1.5 and 1.5003 pixels per unit both give
    // 1536.
    const int scaleQ = static_cast<int>(std::lround(pixelsPerUnit * kScaleSteps));
    // A width of 0 stands for a text that is not wrapped.
    const int wrapWidth =
        text.wrap ? static_cast<int>(std::lround(std::abs(text.size.x) * viewport.scale())) : 0;
    Color ink = text.color;
    // Alpha is left out of the key, so a text that fades in or out keeps using one texture.
    ink.a = 1;
    const SDL_Color inkBytes = toSdl(ink);
    // The key is filled in place: its text keeps its storage from one lookup to the next.
    TextKey& key = textLookup_;
    key.text = text.text;
    key.rgb = (Uint32{inkBytes.r} << 16) | (Uint32{inkBytes.g} << 8) | inkBytes.b;
    key.fontSize = text.fontSize;
    key.pixelsPerUnitQ = scaleQ;
    key.wrapWidth = wrapWidth;
    key.align = text.align;
    key.bold = text.bold;
    key.balance = text.balance;
    key.language = language_;
    if (const CachedTexture* cached = texts_.find(key)) return cached;

    // Runs keep their own alpha; the text's alpha (and its canvas groups') is applied when
    // the texture is drawn.
    const Color inkColor{inkBytes.r / 255.0f, inkBytes.g / 255.0f, inkBytes.b / 255.0f, 1};
    if (text.text.find('<') == std::string::npos) {
        // Without a tag the mark-up is one run in the defaults, kept in reused storage.
        runs_.resize(1);
        runs_[0].text.assign(text.text);
        runs_[0].color = inkColor;
        runs_[0].size = text.fontSize;
    } else {
        runs_ = engine::parseMarkup(text.text, inkColor, text.fontSize);
    }
    TextBlockStyle style;
    style.language = language_;
    // Taken from the rounded key value and not from pixelsPerUnit, so that the texture depends on
    // the key alone and not on which of several close scales came first.
    style.pixelsPerUnit = static_cast<float>(scaleQ) / kScaleSteps;
    style.wrapWidth = static_cast<float>(wrapWidth);
    style.align = text.align;
    style.bold = text.bold;
    style.balance = text.balance;
    TextBlock block = renderTextBlock(fonts_, runs_, style, layoutScratch_);
    CachedTexture entry;
    // A block without a surface is still cached, with no texture, and drawText() then paints
    // nothing.
    if (block.surface) {
        entry.texture = makeTexture(block.surface.get());
        entry.width = block.surface->w;
        entry.height = block.surface->h;
    }
    // The anchor is where the layout's corner lies within the texture: a surface starting at -3
    // has it 3 pixels in. textDestination() subtracts it again.
    entry.anchorX = -block.surfaceX;
    entry.anchorY = -block.surfaceY;
    entry.extentX = block.layoutWidth;
    entry.extentY = block.layoutHeight;
    return texts_.insert(key, std::move(entry));
}

void CanvasRenderer::drawText(const engine::DrawText& text, const Viewport& viewport) {
    const Uint8 alpha = channelByte(text.color.a);
    if (alpha == 0 || text.text.empty()) return;
    const CachedTexture* texture = textTexture(text, viewport);
    if (!texture || !texture->texture) return;
    flushMesh();
    // The position is worked out for each draw, so a text that only moves keeps its texture.
    const std::optional<SDL_Rect> destination = textDestination(text, viewport, *texture);
    if (!destination) return;
    // Only alpha is set here; the colours are already in the texture.
    SDL_SetTextureAlphaMod(texture->texture.get(), alpha);
    SDL_RenderCopy(target_, texture->texture.get(), nullptr, &*destination);
}

std::optional<SDL_Rect> CanvasRenderer::textDestination(const engine::DrawText& text,
                                                        const Viewport& viewport,
                                                        const CachedTexture& texture) {
    const Vec2 centre = viewport.toPixel(text.centre);
    if (!std::isfinite(centre.x + centre.y + text.size.x)) return std::nullopt;
    const float boxHalfWidth = std::abs(text.size.x) * viewport.scale() / 2;
    // Centred unless the alignment says otherwise. With a centre at 400, a box 200 wide and a
    // layout 120 wide, the left side is at 340 when centred, 300 when left-aligned and 380 when
    // right-aligned.
    float layoutLeft = centre.x - texture.extentX / 2;
    if (text.align == engine::TextAlign::Left) layoutLeft = centre.x - boxHalfWidth;
    if (text.align == engine::TextAlign::Right) {
        layoutLeft = centre.x + boxHalfWidth - texture.extentX;
    }
    const float layoutTop = centre.y - texture.extentY / 2;
    // Position is rounded to whole pixels and the size is the texture's own, so the copy is not
    // resampled.
    return SDL_Rect{static_cast<int>(std::lround(layoutLeft - texture.anchorX)),
                    static_cast<int>(std::lround(layoutTop - texture.anchorY)), texture.width,
                    texture.height};
}

// Goes through the same checks, texture and placement as drawText(), so the two agree as long as
// the output size does not change in between. It renders the text into the cache if need be, and
// returns an empty rectangle where drawText() would paint nothing. The result is not cut to the
// canvas.
PixelRect CanvasRenderer::textBounds(const engine::DrawText& text) {
    if (channelByte(text.color.a) == 0 || text.text.empty()) return {};
    const Viewport view = viewport();
    const CachedTexture* texture = textTexture(text, view);
    if (!texture || !texture->texture) return {};
    const std::optional<SDL_Rect> destination = textDestination(text, view, *texture);
    if (!destination) return {};
    return {destination->x, destination->y, destination->w, destination->h};
}

}  // namespace backend
