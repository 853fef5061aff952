// Draws marked-up text into one surface: the lines come from the line breaker, measured with
// the window's fonts (SDL_ttf), and are aligned and composited here.
#pragma once

#include <vector>

#include "backend/render/fonts.h"
#include "backend/render/sdl_handles.h"
#include "backend/text/line_breaker.h"
#include "engine/render/draw_list.h"
#include "engine/ui/markup.h"

namespace backend {

struct TextBlockStyle {
    engine::Language language = engine::Language::English;
    float pixelsPerUnit = 1;  // font pixels per mark-up size unit
    float wrapWidth = 0;      // pixels; 0: no wrapping
    engine::TextAlign align = engine::TextAlign::Center;
    bool bold = false;
    bool balance = false;  // breakBalancedLines rather than breakLines
};

// A drawn text: the surface holds the glyphs in the run colours (alpha straight, not
// premultiplied); the layout box is the lines' extent, which the surface may overhang.
struct TextBlock {
    SurfacePtr surface;
    float surfaceX = 0;  // the surface's top-left corner relative to the layout box's
    float surfaceY = 0;
    float layoutWidth = 0;
    float layoutHeight = 0;
};

// Font sizes are clamped to this many pixels, so a stray <size> cannot exhaust memory.
inline constexpr int kMaxFontPixels = 1024;

// The working storage of renderTextBlock, kept by a caller that lays out text after text so
// that a short text (one run, one word, no wrapping: a score, a time) is laid out without
// allocating.
struct TextLayoutScratch {
    struct PlacedGlyphs {
        SurfacePtr surface;
        int x = 0, y = 0;
        float opacity = 1;
    };
    std::vector<int> runPixels;
    std::vector<TextLine> lines;
    std::vector<PlacedGlyphs> placed;
};

// Draws the runs into a new surface; the surface is null when nothing is visible (no font,
// empty text, zero sizes).
TextBlock renderTextBlock(FontLibrary& fonts, const std::vector<engine::TextRun>& runs,
                          const TextBlockStyle& style);
TextBlock renderTextBlock(FontLibrary& fonts, const std::vector<engine::TextRun>& runs,
                          const TextBlockStyle& style, TextLayoutScratch& scratch);

}  // namespace backend
