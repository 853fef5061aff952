#include "scene/share_art.h"

#include <cmath>
#include <memory>
#include <string>
#include <utility>

namespace scene::share_art {

namespace {

using engine::Color;
using engine::SpritePart;
using engine::Vec2;

SpritePart roundedRect(Vec2 centre, Vec2 size, float corner, Color color) {
    SpritePart part;
    part.kind = SpritePart::Kind::RoundedRect;
    part.centre = centre;
    part.size = size;
    part.cornerRadius = corner;
    part.color = color;
    return part;
}

SpritePart ellipse(Vec2 centre, float diameter, Color color, float stroke = 0) {
    SpritePart part;
    part.kind = SpritePart::Kind::Ellipse;
    part.centre = centre;
    part.size = {diameter, diameter};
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

// A bar of `width` from `a` to `b`, as a quad.
SpritePart bar(Vec2 a, Vec2 b, float width, Color color) {
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    const Vec2 normal{-dy / length * width / 2, dx / length * width / 2};
    return polygon({{a.x + normal.x, a.y + normal.y},
                    {b.x + normal.x, b.y + normal.y},
                    {b.x - normal.x, b.y - normal.y},
                    {a.x - normal.x, a.y - normal.y}},
                   color);
}

engine::SpritePtr makeSprite(std::string name, std::vector<SpritePart> parts) {
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->name = std::move(name);
    sprite->parts = std::move(parts);
    return sprite;
}

// The flat button face every icon button shares: a soft shadow under a rounded fill.
std::vector<SpritePart> buttonFace() {
    return {roundedRect({0, -0.03f}, {1.0f, 0.94f}, 0.22f, Color::hex(0x000000, 0.14f)),
            roundedRect({0, 0.01f}, {1.0f, 0.94f}, 0.22f, kButtonFill)};
}

}  // namespace

engine::SpritePtr shareButton() {
    std::vector<SpritePart> parts = buttonFace();
    const Vec2 top{0.17f, 0.36f}, middle{-0.17f, 0.21f}, bottom{0.17f, 0.06f};
    parts.push_back(bar(middle, top, 0.035f, kIconInk));
    parts.push_back(bar(middle, bottom, 0.035f, kIconInk));
    for (Vec2 dot : {top, middle, bottom})
        parts.push_back(ellipse(dot, 0.14f, kIconInk));
    return makeSprite("share-button", std::move(parts));
}

engine::SpritePtr backdrop() {
    return makeSprite("backdrop", {roundedRect({0, 0}, {1, 1}, 0, kBackdrop)});
}

engine::SpritePtr card() {
    return makeSprite("card", {roundedRect({0, 0}, {1, 1}, 0.06f, kCard)});
}

std::vector<engine::SpritePtr> sparkleFrames() {
    std::vector<engine::SpritePtr> frames;
    const float sizes[] = {0.0f, 0.5f, 1.0f, 0.5f};
    int index = 0;
    for (float size : sizes) {
        std::vector<SpritePart> parts;
        if (size > 0) {
            const float r = 0.5f * size, w = 0.12f * size;
            parts.push_back(polygon({{0, r}, {w, 0}, {0, -r}, {-w, 0}}, kSparkle));
            parts.push_back(polygon({{-r, 0}, {0, w}, {r, 0}, {0, -w}}, kSparkle));
        }
        frames.push_back(makeSprite("sparkle-" + std::to_string(index++), std::move(parts)));
    }
    return frames;
}

}  // namespace scene::share_art
