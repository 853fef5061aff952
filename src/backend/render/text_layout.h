// Lays out marked-up text: line breaks at '\n', word wrap at a width (between words for
// Latin text, between any two characters for CJK text, keeping closing punctuation off the
// start of a line and opening punctuation off its end), then draws it into one surface.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "backend/render/fonts.h"
#include "backend/render/sdl_handles.h"
#include "engine/render/draw_list.h"
#include "engine/ui/markup.h"

namespace backend {

// A stretch of one run placed on a line; `x` is from the line's left edge, in pixels.
struct LineSpan {
    std::size_t run = 0;
    std::string text;
    float x = 0;
    float width = 0;
};

struct TextLine {
    std::vector<LineSpan> spans;
    float width = 0;
    std::size_t tallestRun = 0;  // the run whose size sets the line's height
};

// Width in pixels of `text` drawn in the style of run `run`.
using MeasureText = std::function<float(std::size_t run, std::string_view text)>;

// Breaks the runs into lines no wider than `maxWidth` (no limit when `maxWidth` <= 0). A word
// wider than the whole line is cut between characters. Spaces where a line wraps are dropped.
std::vector<TextLine> breakLines(const std::vector<engine::TextRun>& runs, float maxWidth,
                                 const MeasureText& measure);

// Like breakLines, but the lines are evened out: the narrowest width (down to half of
// `maxWidth`) that gives as many lines as `maxWidth` does, so that a wrapped paragraph does not
// leave a word or a character alone on its last line.
std::vector<TextLine> breakBalancedLines(const std::vector<engine::TextRun>& runs, float maxWidth,
                                         const MeasureText& measure);

// True where a line may break between any two characters (Han, kana, Hangul, CJK punctuation).
bool isCjk(char32_t codePoint);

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

// Line height as a multiple of the font size.
inline constexpr float kLineSpacing = 1.25f;
// Font sizes are clamped to this many pixels, so a stray <size> cannot exhaust memory.
inline constexpr int kMaxFontPixels = 1024;

// Draws the runs into a new surface; the surface is null when nothing is visible (no font,
// empty text, zero sizes).
TextBlock renderTextBlock(FontLibrary& fonts, const std::vector<engine::TextRun>& runs,
                          const TextBlockStyle& style);

}  // namespace backend
