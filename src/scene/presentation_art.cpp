#include "scene/presentation_art.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "scene/art.h"

namespace scene::art {
namespace {

using engine::Color;
using engine::SpritePart;
using engine::Vec2;

constexpr Color kHandFill = Color::hex(0xFFFFFF);
constexpr Color kHandOutline = Color::hex(0x3B342C);
constexpr Color kVeil = Color::hex(0x2B2620, 0.93f);
constexpr Color kRankFill = Color::hex(0x0072B2);
constexpr Color kRateFill = Color::hex(0xE69F00);

SpritePart roundedRect(Vec2 centre, Vec2 size, float corner, Color color, float stroke = 0) {
    SpritePart part;
    part.kind = SpritePart::Kind::RoundedRect;
    part.centre = centre;
    part.size = size;
    part.cornerRadius = corner;
    part.stroke = stroke;
    part.color = color;
    return part;
}

SpritePart ellipse(Vec2 centre, Vec2 size, Color color, float stroke = 0) {
    SpritePart part;
    part.kind = SpritePart::Kind::Ellipse;
    part.centre = centre;
    part.size = size;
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

engine::SpritePtr makeSprite(std::string name, std::vector<SpritePart> parts) {
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->name = std::move(name);
    sprite->parts = std::move(parts);
    return sprite;
}

// A five-pointed star centred at `centre`.
std::vector<Vec2> star(Vec2 centre, float outer, float inner) {
    std::vector<Vec2> points;
    for (int i = 0; i < 10; ++i) {
        const float radius = i % 2 == 0 ? outer : inner;
        const float angle = std::numbers::pi_v<float> / 2 + i * std::numbers::pi_v<float> / 5;
        points.push_back(
            {centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)});
    }
    return points;
}

// A round button with a shadow.
std::vector<SpritePart> roundButton(Color fill) {
    return {ellipse({0, -0.03f}, {0.96f, 0.96f}, palette::kShadow),
            ellipse({0, 0.01f}, {0.96f, 0.96f}, fill)};
}

// The hand's shapes, each drawn as an outline under a fill.
void addHandShape(std::vector<SpritePart>& parts, const SpritePart& shape) {
    SpritePart outline = shape;
    outline.color = kHandOutline;
    outline.size = {shape.size.x + 0.05f, shape.size.y + 0.05f};
    parts.push_back(outline);
    parts.push_back(shape);
}

}  // namespace

// The fingertip sits at the centre of the box, so the hand points at whatever it is centred on
// and rests above it.
engine::SpritePtr handPointer() {
    const SpritePart finger = roundedRect({-0.08f, 0.16f}, {0.13f, 0.32f}, 0.5f, kHandFill);
    const SpritePart palm = roundedRect({0.04f, 0.37f}, {0.4f, 0.24f}, 0.4f, kHandFill);
    const SpritePart thumb = roundedRect({0.26f, 0.27f}, {0.12f, 0.2f}, 0.5f, kHandFill);
    std::vector<SpritePart> parts;
    for (const SpritePart& shape : {palm, thumb, finger})
        addHandShape(parts, shape);
    // The fills again, so that no outline shows where the shapes overlap.
    parts.push_back(palm);
    parts.push_back(finger);
    return makeSprite("hand-pointer", std::move(parts));
}

engine::SpritePtr gameOverBackdrop() {
    return makeSprite("game-over-backdrop", {roundedRect({0, 0}, {1, 1}, 0, kVeil)});
}

engine::SpritePtr rankButton() {
    std::vector<SpritePart> parts = roundButton(kRankFill);
    parts.push_back(roundedRect({-0.2f, -0.1f}, {0.16f, 0.26f}, 0.1f, palette::kInkLight));
    parts.push_back(roundedRect({0, -0.02f}, {0.16f, 0.42f}, 0.1f, palette::kInkLight));
    parts.push_back(roundedRect({0.2f, -0.14f}, {0.16f, 0.18f}, 0.1f, palette::kInkLight));
    return makeSprite("rank-button", std::move(parts));
}

engine::SpritePtr rateButton() {
    std::vector<SpritePart> parts = roundButton(kRateFill);
    parts.push_back(polygon(star({0, 0.01f}, 0.3f, 0.13f), palette::kInkLight));
    return makeSprite("rate-button", std::move(parts));
}

}  // namespace scene::art
