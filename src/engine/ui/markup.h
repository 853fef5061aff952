// Text mark-up: <color=#RRGGBBAA>...</color> (or #RRGGBB) and <size=N>...</size>, nested.
// A tag counts only when it is well formed and closed in the right nesting order; anything
// else (unknown tags, bad values, stray or unclosed tags) stays in the text as written.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace engine {

// A stretch of text drawn in one colour and one font size. Line breaks ('\n') stay inside the
// run text: splitting lines is the layout's job, so a run never has to be cut for a break.
struct TextRun {
    std::string text;
    Color color;
    float size = 0;
    friend bool operator==(const TextRun&, const TextRun&) = default;
};

// Splits `text` into runs; text outside any tag takes the defaults. Neighbouring runs with the
// same colour and size are merged, and empty runs are dropped.
std::vector<TextRun> parseMarkup(std::string_view text, Color defaultColor, float defaultSize);

// The text a reader sees: the mark-up that parseMarkup honours is removed, the rest is kept.
std::string stripMarkup(std::string_view text);

}  // namespace engine
