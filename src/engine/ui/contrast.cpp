/*
 * Undoes the sRGB encoding of each channel, weights the results into a luminance and compares two
 * luminances as a ratio; a see-through colour goes through blendOver() first, because luminance
 * ignores alpha.
 */
#include "engine/ui/contrast.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

float linear(float channel) {
    const float c = std::clamp(channel, 0.0f, 1.0f);
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

}  // namespace

float relativeLuminance(Color color) {
    return 0.2126f * linear(color.r) + 0.7152f * linear(color.g) + 0.0722f * linear(color.b);
}

float contrastRatio(Color a, Color b) {
    const float la = relativeLuminance(a);
    const float lb = relativeLuminance(b);
    // Black and white give (1 + 0.05) / (0 + 0.05) = 21, in either argument order.
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

Color blendOver(Color over, Color under) {
    const float a = std::clamp(over.a, 0.0f, 1.0f);
    auto mix = [a](float top, float bottom) {
        return std::clamp(top, 0.0f, 1.0f) * a + std::clamp(bottom, 0.0f, 1.0f) * (1 - a);
    };
    return {mix(over.r, under.r), mix(over.g, under.g), mix(over.b, under.b), 1};
}

}  // namespace engine
