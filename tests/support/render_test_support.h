// Builders for small draw lists and pixel checks shared by the render tests.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "backend/render/screenshot.h"
#include "engine/render/draw_list.h"

namespace backend::testing {

using Rgb = std::array<int, 3>;

// Scales channels from 0..1 to 0..255 with rounding, so 0.5 becomes 128. Alpha is dropped.
inline Rgb rgbOf(engine::Color color) {
    return {static_cast<int>(std::lround(color.r * 255)),
            static_cast<int>(std::lround(color.g * 255)),
            static_cast<int>(std::lround(color.b * 255))};
}

inline Rgb rgbAt(const RgbaImage& image, int x, int y) {
    const auto pixel = image.at(x, y);
    return {pixel[0], pixel[1], pixel[2]};
}

// The pixel under a canvas point on a 1080 x 1920 image (one pixel per unit).
inline Rgb rgbAtCanvas(const RgbaImage& image, engine::Vec2 canvas) {
    // The canvas origin is the image centre and y points up, so (-100, 200) lands on pixel (440,
    // 760).
    return rgbAt(image, static_cast<int>(std::floor(540 + canvas.x)),
                 static_cast<int>(std::floor(960 - canvas.y)));
}

// Sums the differences of the three channels, from 0 for equal colours to 765 for black against
// white.
inline int distance(Rgb a, Rgb b) {
    return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
}

// The tolerance applies to the sum over the channels: the default 3 allows one step off in each,
// or three in a single one.
inline ::testing::AssertionResult near(Rgb actual, Rgb expected, int tolerance = 3) {
    if (distance(actual, expected) <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got (" << actual[0] << ", " << actual[1] << ", " << actual[2] << "), expected ("
           << expected[0] << ", " << expected[1] << ", " << expected[2] << ")";
}

inline engine::SpritePtr spriteOf(std::initializer_list<engine::SpritePart> parts) {
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->parts = parts;
    return sprite;
}

inline engine::SpritePart roundedRect(engine::Color color, float radius = 0.2f) {
    engine::SpritePart part;
    part.kind = engine::SpritePart::Kind::RoundedRect;
    part.cornerRadius = radius;
    part.color = color;
    return part;
}

inline engine::DrawImage imageAt(engine::SpritePtr sprite, engine::Vec2 centre, engine::Vec2 size,
                                 engine::Color tint = {}, float rotationDeg = 0) {
    // The fields take rotation before tint, the reverse of the parameter order.
    return engine::DrawImage{std::move(sprite), centre, size, rotationDeg, tint};
}

inline engine::DrawText textAt(std::string text, engine::Vec2 centre, engine::Vec2 size,
                               float fontSize, engine::Color color) {
    engine::DrawText command;
    command.text = std::move(text);
    command.centre = centre;
    command.size = size;
    command.fontSize = fontSize;
    command.color = color;
    return command;
}

inline RgbaImage render(const engine::DrawList& list,
                        engine::Language language = engine::Language::English, int width = 1080,
                        int height = 1920) {
    std::string error;
    std::optional<RgbaImage> image = renderToImage(list, language, &error, width, height);
    // A failed render is recorded with its error text and the test goes on with a default image.
    // ASSERT_TRUE would not compile here, as it needs a function returning void.
    EXPECT_TRUE(image) << error;
    return image ? std::move(*image) : RgbaImage{};
}

// The smallest box holding every pixel that differs from `background` by more than
// `threshold`; empty (w == 0) when there is none.
struct InkBox {
    // Both edges belong to the box, so the default right of -1 gives a width of 0 and counts as
    // empty.
    int left = 0, top = 0, right = -1, bottom = -1;  // inclusive
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
    bool empty() const { return right < left; }
    // The added 1 moves the centre to the middle of the covered pixels: left 10 and right 13 span
    // four pixels with their centre at 12.
    float centreX() const { return (left + right + 1) / 2.0f; }
    float centreY() const { return (top + bottom + 1) / 2.0f; }
};

inline InkBox inkBox(const RgbaImage& image, Rgb background, int threshold = 60) {
    // Starts inside out, with left and top past the image and right and bottom before it, so the
    // first differing pixel sets all four edges.
    InkBox box{image.width, image.height, -1, -1};
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            // A pixel exactly at the threshold still counts as background.
            if (distance(rgbAt(image, x, y), background) <= threshold) continue;
            box.left = std::min(box.left, x);
            box.top = std::min(box.top, y);
            box.right = std::max(box.right, x);
            box.bottom = std::max(box.bottom, y);
        }
    }
    // With no differing pixel, right is still -1 but left is the image width, so a fresh box is
    // returned to give width 0 instead of a negative one.
    if (box.right < 0) return InkBox{};
    return box;
}

}  // namespace backend::testing
