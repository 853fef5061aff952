#include "scene/item_art.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace scene {
namespace {

using engine::Color;
using engine::SpritePart;
using engine::Vec2;

constexpr Color kDisabledFill = Color::hex(0xC9C1B6);
constexpr Color kDisabledInk = Color::hex(0x8E857A);
// The item bar shares the warm brown of the screen's other icon buttons, so that no button
// reads as a letter tile; the armed swap takes the blue of the swap selection ring.
constexpr Color kButtonFill = Color::hex(0x8F7A66);
constexpr Color kActivatedFill = Color::hex(0x0072B2);
constexpr Color kInk = Color::hex(0xFFFFFF);
constexpr Color kShadow = Color::hex(0x000000, 0.12f);

SpritePart roundedRect(Vec2 centre, Vec2 size, float radius, Color color, float stroke = 0) {
    SpritePart part;
    part.kind = SpritePart::Kind::RoundedRect;
    part.centre = centre;
    part.size = size;
    part.cornerRadius = radius;
    part.stroke = stroke;
    part.color = color;
    return part;
}

SpritePart polygon(std::vector<Vec2> points, Color color) {
    SpritePart part;
    part.kind = SpritePart::Kind::Polygon;
    part.points = std::move(points);
    part.color = color;
    return part;
}

SpritePart glyph(std::string text, Vec2 centre, float height, Color color) {
    SpritePart part;
    part.kind = SpritePart::Kind::Glyph;
    part.text = std::move(text);
    part.centre = centre;
    part.size = {height, height};
    part.color = color;
    return part;
}

Color fillOf(ItemFace face, Color usable) {
    switch (face) {
        case ItemFace::Disabled:
            return kDisabledFill;
        case ItemFace::Activated:
            return kActivatedFill;
        case ItemFace::Usable:
            break;
    }
    return usable;
}

// A flat tile with a soft drop shadow; the activated face also gets a white ring.
std::vector<SpritePart> tile(ItemFace face, Color usable) {
    std::vector<SpritePart> parts;
    parts.push_back(roundedRect({0, -0.03f}, {0.96f, 0.94f}, 0.22f, kShadow));
    parts.push_back(roundedRect({0, 0.01f}, {0.96f, 0.94f}, 0.22f, fillOf(face, usable)));
    if (face == ItemFace::Activated) {
        parts.push_back(roundedRect({0, 0.01f}, {0.9f, 0.86f}, 0.2f, kInk, 0.05f));
    }
    return parts;
}

engine::SpritePtr makeSprite(std::string name, std::vector<SpritePart> parts) {
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->name = std::move(name);
    sprite->parts = std::move(parts);
    return sprite;
}

const char* faceName(ItemFace face) {
    switch (face) {
        case ItemFace::Disabled:
            return "disabled";
        case ItemFace::Activated:
            return "activated";
        case ItemFace::Usable:
            break;
    }
    return "usable";
}

}  // namespace

engine::SpritePtr clearAFaceSprite(ItemFace face) {
    const Color ink = face == ItemFace::Disabled ? kDisabledInk : kInk;
    auto parts = tile(face, kButtonFill);
    // The disabled face shows its remaining time below the icon, so the icon sits higher there.
    const float y = face == ItemFace::Disabled ? 0.14f : 0.02f;
    parts.push_back(glyph("A", {-0.06f, y}, 0.5f, ink));
    // A sweep of three strokes to the right of the letter.
    for (int i = 0; i < 3; ++i) {
        const float dy = y + 0.12f - 0.12f * static_cast<float>(i);
        parts.push_back(polygon(
            {{0.16f, dy - 0.025f}, {0.34f, dy - 0.045f}, {0.34f, dy + 0.01f}, {0.16f, dy + 0.025f}},
            ink));
    }
    return makeSprite(std::string("clear-a-") + faceName(face), std::move(parts));
}

engine::SpritePtr swapFaceSprite(ItemFace face) {
    const Color ink = face == ItemFace::Disabled ? kDisabledInk : kInk;
    auto parts = tile(face, kButtonFill);
    const float y = face == ItemFace::Disabled ? 0.14f : 0.02f;
    // Upper arrow to the right, lower arrow to the left.
    const float top = y + 0.1f;
    const float bottom = y - 0.1f;
    parts.push_back(polygon({{-0.26f, top - 0.035f},
                             {0.12f, top - 0.035f},
                             {0.12f, top + 0.035f},
                             {-0.26f, top + 0.035f}},
                            ink));
    parts.push_back(polygon({{0.1f, top - 0.1f}, {0.28f, top}, {0.1f, top + 0.1f}}, ink));
    parts.push_back(polygon({{-0.12f, bottom - 0.035f},
                             {0.26f, bottom - 0.035f},
                             {0.26f, bottom + 0.035f},
                             {-0.12f, bottom + 0.035f}},
                            ink));
    parts.push_back(
        polygon({{-0.1f, bottom - 0.1f}, {-0.1f, bottom + 0.1f}, {-0.28f, bottom}}, ink));
    return makeSprite(std::string("swap-") + faceName(face), std::move(parts));
}

engine::SpritePtr offerBadgeSprite() {
    return makeSprite("video-offer",
                      {roundedRect({0, -0.04f}, {0.98f, 0.9f}, 0.5f, kShadow),
                       roundedRect({0, 0.02f}, {0.98f, 0.9f}, 0.5f, Color::hex(0x4CAF6A))});
}

engine::SpritePtr nextButtonSprite() {
    auto parts = tile(ItemFace::Usable, kButtonFill);
    parts.push_back(polygon({{-0.22f, -0.17f}, {0.02f, 0.02f}, {-0.22f, 0.21f}}, kInk));
    parts.push_back(polygon({{0.0f, -0.17f}, {0.24f, 0.02f}, {0.0f, 0.21f}}, kInk));
    return makeSprite("next-step", std::move(parts));
}

}  // namespace scene
