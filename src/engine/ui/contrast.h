// Colour contrast as WCAG 2 measures it: the relative luminance of a colour and the contrast
// ratio of two colours (1 to 21), and a colour seen through another one drawn over it.
#pragma once

#include "engine/core/math.h"

namespace engine {

// The relative luminance of the colour's red, green and blue (alpha ignored), 0 to 1.
float relativeLuminance(Color color);
// (lighter + 0.05) / (darker + 0.05) of the two colours' luminances.
float contrastRatio(Color a, Color b);
// `over` drawn with its alpha on an opaque `under`: the opaque colour that shows.
Color blendOver(Color over, Color under);

// The WCAG AA thresholds: 4.5 for text, 3 for large text (bold at 14 pt, about 18.7 px, or any
// text at 18 pt, 24 px).
inline constexpr float kContrastText = 4.5f;
inline constexpr float kContrastLargeText = 3.0f;

}  // namespace engine
