/*
 * Turns text runs into one ARGB surface in two passes. The first sizes the fonts, breaks the lines
 * and renders each visible span, placing it relative to the layout box; the second finds the box
 * around all placed spans, makes a surface of that size and composites them into it. Two passes
 * are needed because the surface's size is unknown until the last span is placed. The vectors in
 * the scratch are reset or overwritten by each call, so a scratch must not be shared by calls that
 * overlap.
 */
#include "backend/render/text_layout.h"

#include <algorithm>
#include <cmath>

namespace backend {
namespace {

using engine::TextRun;

// Returns 0 for a run too small to draw, which callers take as "no font": 0.6 rounds to 1 pixel,
// 0.4 to 0. The upper bound is applied while still a float, so a huge or infinite size never
// reaches the int conversion.
int fontPixels(const TextRun& run, float pixelsPerUnit) {
    const float pixels = std::round(run.size * pixelsPerUnit);
    if (!(pixels >= 1)) return 0;  // also catches NaN
    return static_cast<int>(std::min(pixels, static_cast<float>(kMaxFontPixels)));
}

Uint8 toByte(float channel) {
    return static_cast<Uint8>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

// Paints `source` over `target` at (x, y), both ARGB8888 with straight alpha, scaling the
// source's alpha by `opacity`.
void compositeOver(SDL_Surface& target, const SDL_Surface& source, int x, int y, float opacity) {
    // Clips to the part of the source that lands on the target: at x = -3 the first three columns
    // are skipped.
    const int left = std::max(0, -x), top = std::max(0, -y);
    const int right = std::min(source.w, target.w - x), bottom = std::min(source.h, target.h - y);
    for (int row = top; row < bottom; ++row) {
        const auto* from = reinterpret_cast<const Uint32*>(
            static_cast<const Uint8*>(source.pixels) + row * source.pitch);
        // Offset by x, so that one `column` indexes both rows.
        auto* to = reinterpret_cast<Uint32*>(static_cast<Uint8*>(target.pixels) +
                                             (row + y) * target.pitch) +
                   x;
        for (int column = left; column < right; ++column) {
            const Uint32 src = from[column];
            const float srcAlpha = static_cast<float>(src >> 24) / 255.0f * opacity;
            // Beyond saving work, this keeps outAlpha above zero for the division below.
            if (srcAlpha <= 0) continue;
            const Uint32 dst = to[column];
            const float dstAlpha = static_cast<float>(dst >> 24) / 255.0f;
            // Half-opaque white over half-opaque black gives alpha 0.5 + 0.5 * 0.5 = 0.75 and
            // channels of 255 * 0.5 / 0.75 = 170. Dividing by outAlpha brings the colour back to
            // straight alpha.
            const float outAlpha = srcAlpha + dstAlpha * (1 - srcAlpha);
            Uint32 out = static_cast<Uint32>(std::lround(outAlpha * 255.0f)) << 24;
            for (int shift = 0; shift <= 16; shift += 8) {
                const float s = static_cast<float>((src >> shift) & 0xFF);
                const float d = static_cast<float>((dst >> shift) & 0xFF);
                const float value = (s * srcAlpha + d * dstAlpha * (1 - srcAlpha)) / outAlpha;
                // The cap keeps a float error above 255 from spilling into the neighbouring
                // channel.
                out |= static_cast<Uint32>(std::lround(std::min(value, 255.0f))) << shift;
            }
            to[column] = out;
        }
    }
}

using PlacedGlyphs = TextLayoutScratch::PlacedGlyphs;

// Rendered fully opaque; the run's own alpha is applied later as the opacity given to
// compositeOver(). That function reads pixels as ARGB8888, hence the conversion. Null means
// nothing to place, whether the text is empty or a step failed.
SurfacePtr renderSpan(TTF_Font* font, const LineSpan& span, const TextRun& run) {
    if (span.text.empty()) return nullptr;
    const SDL_Color color{toByte(run.color.r), toByte(run.color.g), toByte(run.color.b), 255};
    SurfacePtr surface(TTF_RenderUTF8_Blended(font, span.text.c_str(), color));
    if (!surface || surface->format->format == SDL_PIXELFORMAT_ARGB8888) return surface;
    return SurfacePtr(SDL_ConvertSurfaceFormat(surface.get(), SDL_PIXELFORMAT_ARGB8888, 0));
}

// The block is as wide as its widest line, not the wrapping width. A line of 60 in a block of 100
// starts at 0, 20 or 40.
float alignOffset(engine::TextAlign align, float lineWidth, float blockWidth) {
    switch (align) {
        case engine::TextAlign::Left:
            return 0;
        case engine::TextAlign::Center:
            return (blockWidth - lineWidth) / 2;
        case engine::TextAlign::Right:
            return blockWidth - lineWidth;
    }
    return 0;
}

// One word of printable ASCII in one run: unless it is wider than the wrapping width, the line
// breakers make it one line of one span as wide as the whole word, which is laid out here
// without their allocations.
bool isOneWord(const std::vector<TextRun>& runs) {
    if (runs.size() != 1 || runs[0].text.empty()) return false;
    // Bytes of multi-byte UTF-8 characters fail this test whether char is signed (negative) or
    // unsigned (0x80 and up).
    return std::all_of(runs[0].text.begin(), runs[0].text.end(),
                       [](char c) { return c > ' ' && c < 0x7F; });
}

void layOutOneWord(const TextRun& run, float width, std::vector<TextLine>& lines) {
    // Resizing instead of clearing keeps the first line's span and string storage for reuse. Old
    // values therefore survive, and each field has to be set again below.
    lines.resize(1);
    TextLine& line = lines[0];
    line.spans.resize(1);
    line.spans[0].run = 0;
    line.spans[0].text.assign(run.text);
    line.spans[0].x = 0;
    line.spans[0].width = width;
    line.width = width;
    line.tallestRun = 0;
}

void layOutLines(const std::vector<TextRun>& runs, const TextBlockStyle& style,
                 const MeasureText& measure, std::vector<TextLine>& lines) {
    // -1 stands for "not a single word" and sends the text to the line breakers, as does a word
    // wider than the wrapping width.
    const float wordWidth = isOneWord(runs) ? measure(0, runs[0].text) : -1;
    if (wordWidth >= 0 && (style.wrapWidth <= 0 || wordWidth <= style.wrapWidth)) {
        layOutOneWord(runs[0], wordWidth, lines);
    } else {
        lines = style.balance ? breakBalancedLines(runs, style.wrapWidth, measure)
                              : breakLines(runs, style.wrapWidth, measure);
    }
}

}  // namespace

TextBlock renderTextBlock(FontLibrary& fonts, const std::vector<TextRun>& runs,
                          const TextBlockStyle& style) {
    TextLayoutScratch scratch;
    return renderTextBlock(fonts, runs, style, scratch);
}

TextBlock renderTextBlock(FontLibrary& fonts, const std::vector<TextRun>& runs,
                          const TextBlockStyle& style, TextLayoutScratch& scratch) {
    std::vector<int>& runPixels = scratch.runPixels;
    // Parallel to `runs`, and filled before any measuring because the lambdas below index it by
    // run.
    runPixels.clear();
    for (const TextRun& run : runs)
        runPixels.push_back(fontPixels(run, style.pixelsPerUnit));
    // The library shares one face between sizes: every use asks for it at the run's size.
    auto runFont = [&](std::size_t run) -> TTF_Font* {
        return runPixels[run] > 0 ? fonts.font(style.language, style.bold, runPixels[run])
                                  : nullptr;
    };
    // Widths to a fraction of a pixel, as the page measures: pieces of a line add up alike.
    // The measure captures one reference, so std::function keeps it without allocating.
    const auto measureRun = [&](std::size_t run, std::string_view text) -> float {
        return fonts.textWidth(style.language, style.bold, runPixels[run], text);
    };
    const MeasureText measure = [&measureRun](std::size_t run, std::string_view text) {
        return measureRun(run, text);
    };
    std::vector<TextLine>& lines = scratch.lines;
    layOutLines(runs, style, measure, lines);
    TextBlock block;
    // The widest line must be known before any line can be aligned.
    for (const TextLine& line : lines)
        block.layoutWidth = std::max(block.layoutWidth, line.width);
    std::vector<PlacedGlyphs>& placed = scratch.placed;
    placed.clear();
    float top = 0;
    for (const TextLine& line : lines) {
        // Line height follows the tallest run's font size, not the font's own ascent and descent;
        // those only centre the glyphs within it.
        const float height = kLineSpacing * static_cast<float>(runPixels[line.tallestRun]);
        int ascent = 0, descent = 0;
        for (const LineSpan& span : line.spans) {
            const FontExtent extent = fonts.extent(style.language, style.bold, runPixels[span.run]);
            ascent = std::max(ascent, extent.ascent);
            descent = std::max(descent, extent.descent);
        }
        // For a line at top 0, 40 high, with ascent 20 and descent 6, the baseline is (40 - 26) /
        // 2 + 20 = 27.
        const float baseline =
            top + (height - static_cast<float>(ascent + descent)) / 2 + static_cast<float>(ascent);
        const float left = alignOffset(style.align, line.width, block.layoutWidth);
        for (const LineSpan& span : line.spans) {
            // A fully transparent run is not drawn but has already taken its width and height in
            // the layout.
            if (runs[span.run].color.a <= 0) continue;
            // Fetched right before use: asking for another run's size may change the shared face,
            // and both the rendering and TTF_FontAscent() below depend on it.
            TTF_Font* font = runFont(span.run);
            if (!font) continue;
            SurfacePtr surface = renderSpan(font, span, runs[span.run]);
            if (!surface) continue;
            // Subtracting the span's own ascent puts runs of different sizes on one baseline.
            placed.push_back({std::move(surface), static_cast<int>(std::lround(left + span.x)),
                              static_cast<int>(std::lround(baseline)) - TTF_FontAscent(font),
                              std::clamp(runs[span.run].color.a, 0.0f, 1.0f)});
        }
        top += height;
    }
    block.layoutHeight = top;
    // Text with nothing to draw still reports its layout size, as it does when the surface cannot
    // be made.
    if (placed.empty()) return block;

    int minX = placed[0].x, minY = placed[0].y, maxX = minX, maxY = minY;
    for (const PlacedGlyphs& glyphs : placed) {
        minX = std::min(minX, glyphs.x);
        minY = std::min(minY, glyphs.y);
        maxX = std::max(maxX, glyphs.x + glyphs.surface->w);
        maxY = std::max(maxY, glyphs.y + glyphs.surface->h);
    }
    SurfacePtr surface(
        SDL_CreateRGBSurfaceWithFormat(0, maxX - minX, maxY - minY, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!surface) return block;
    // compositeOver() blends with what the target already holds, so it must start fully
    // transparent.
    SDL_FillRect(surface.get(), nullptr, 0);
    for (const PlacedGlyphs& glyphs : placed) {
        // Shifted by the box's corner, so the leftmost and topmost glyph surfaces land at 0.
        compositeOver(*surface, *glyphs.surface, glyphs.x - minX, glyphs.y - minY, glyphs.opacity);
    }
    block.surface = std::move(surface);
    // The shift is handed back here; it is negative where glyphs overhang the layout box to the
    // left or above.
    block.surfaceX = static_cast<float>(minX);
    block.surfaceY = static_cast<float>(minY);
    return block;
}

}  // namespace backend
