// Breaks marked-up text into lines, for every backend: at '\n', and at a width between words
// for Latin text and between any two characters for CJK text, keeping closing punctuation off
// the start of a line and opening punctuation off its end. Widths come from the caller, who
// knows the fonts; nothing here draws.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/markup.h"

namespace backend {

// A stretch of one run placed on a line; `x` is from the line's left edge, in the measure's
// units.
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

// Width of `text` drawn in the style of run `run`.
using MeasureText = std::function<float(std::size_t run, std::string_view text)>;

// Line height as a multiple of the font size.
inline constexpr float kLineSpacing = 1.25f;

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

}  // namespace backend
