// The letter palette stays readable for everyone: the seven fills stay apart from each other
// and from the empty tile under the common colour-vision deficiencies, and every glyph keeps
// enough contrast on its fill.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "scene/art.h"

namespace {

using Matrix = std::array<std::array<float, 3>, 3>;
using Lab = std::array<float, 3>;

struct Vision {
    const char* name;
    Matrix simulate;  // on linear RGB (Machado, Oliveira and Fernandes 2009, full severity)
};

// Normal vision uses the identity matrix, so it runs through the same code as the others. Each row
// of weights sums to about 1, which leaves greys unchanged: 0.152286 + 1.052583 - 0.204868 is
// 1.000001.
constexpr Vision kVisions[] = {
    {"normal", {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}},
    {"protanopia",
     {{{0.152286f, 1.052583f, -0.204868f},
       {0.114503f, 0.786281f, 0.099216f},
       {-0.003882f, -0.048116f, 1.051998f}}}},
    {"deuteranopia",
     {{{0.367322f, 0.860646f, -0.227968f},
       {0.280085f, 0.672501f, 0.047413f},
       {-0.011820f, 0.042940f, 0.968881f}}}},
    {"tritanopia",
     {{{1.255528f, -0.076749f, -0.178779f},
       {-0.078411f, 0.930809f, 0.147602f},
       {0.004733f, 0.691367f, 0.303900f}}}},
};

// CIELAB units between two fills as one vision sees them; 20 is a difference seen at a glance.
constexpr float kMinimumDifference = 20;
// The contrast guidelines' minimum for large bold text.
constexpr float kMinimumGlyphContrast = 3;

// Undoes the sRGB transfer curve for a channel in 0 to 1, because the matrices and the luminance
// weights apply to linear light. A channel of 0.5 becomes about 0.214.
float linear(float channel) {
    return channel <= 0.04045f ? channel / 12.92f : std::pow((channel + 0.055f) / 1.055f, 2.4f);
}

Lab labSeenBy(engine::Color colour, const Vision& vision) {
    const std::array<float, 3> rgb{linear(colour.r), linear(colour.g), linear(colour.b)};
    std::array<float, 3> seen{};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j)
            seen[i] += vision.simulate[i][j] * rgb[j];
        // Negative weights and sums above 1 can leave the displayable range: pure green under
        // protanopia gives red 1.052583 and blue -0.048116, which become 1 and 0.
        seen[i] = std::clamp(seen[i], 0.0f, 1.0f);
    }
    // The divisors are the white point, so white comes out near 1 on all three axes; y needs none
    // because its weights already sum to 1.
    const float x = (0.4124f * seen[0] + 0.3576f * seen[1] + 0.1805f * seen[2]) / 0.95047f;
    const float y = 0.2126f * seen[0] + 0.7152f * seen[1] + 0.0722f * seen[2];
    const float z = (0.0193f * seen[0] + 0.1192f * seen[1] + 0.9505f * seen[2]) / 1.08883f;
    // Near black the cube root gives way to a straight line; at 0 it returns 16/116, which makes
    // the lightness 116 * 16/116 - 16 = 0.
    auto f = [](float t) { return t > 0.008856f ? std::cbrt(t) : 7.787f * t + 16.0f / 116.0f; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

// Straight-line distance in Lab, the same in either argument order, so the pair test needs each
// pair once.
float difference(engine::Color a, engine::Color b, const Vision& vision) {
    const Lab p = labSeenBy(a, vision), q = labSeenBy(b, vision);
    return std::hypot(p[0] - q[0], p[1] - q[1], p[2] - q[2]);
}

float luminance(engine::Color colour) {
    return 0.2126f * linear(colour.r) + 0.7152f * linear(colour.g) + 0.0722f * linear(colour.b);
}

// Puts the lighter colour over the darker, so argument order does not matter. Equal colours give
// 1, and white on black gives 1.05 / 0.05 = 21.
float contrast(engine::Color a, engine::Color b) {
    const float la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

TEST(LetterPalette, EveryPairOfLettersStaysApartForEveryVision) {
    for (const Vision& vision : kVisions) {
        for (int a = 1; a <= 7; ++a) {
            for (int b = a + 1; b <= 7; ++b) {
                EXPECT_GE(
                    difference(scene::art::levelColour(a), scene::art::levelColour(b), vision),
                    kMinimumDifference)
                    << vision.name << ": " << scene::art::letterGlyph(a) << " and "
                    << scene::art::letterGlyph(b);
            }
        }
    }
}

TEST(LetterPalette, EveryLetterStandsOutFromTheEmptyTileForEveryVision) {
    for (const Vision& vision : kVisions) {
        for (int level = 1; level <= 7; ++level) {
            EXPECT_GE(
                difference(scene::art::levelColour(level), scene::art::palette::kEmptyTile, vision),
                kMinimumDifference)
                << vision.name << ": " << scene::art::letterGlyph(level);
        }
    }
}

// Contrast is measured on the colours as they are, through luminance alone, without the vision
// matrices.
TEST(LetterPalette, EveryGlyphReadsOnItsTile) {
    for (int level = 1; level <= 7; ++level) {
        EXPECT_GE(contrast(scene::art::glyphColour(level), scene::art::levelColour(level)),
                  kMinimumGlyphContrast)
            << scene::art::letterGlyph(level);
    }
}

}  // namespace
