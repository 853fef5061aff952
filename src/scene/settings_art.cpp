#include "scene/settings_art.h"

#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

#include "scene/art.h"

namespace scene::art {
namespace {

using engine::Color;
using engine::SpritePart;
using engine::Vec2;
using shapes::bar;
using shapes::ellipse;
using shapes::glyph;
using shapes::makeSprite;
using shapes::polygon;
using shapes::roundedRect;

// A small tile of the examples, `side` wide in the sprite's unit box (the box is `aspect`
// times wider than high), faded to `alpha`.
void addTile(std::vector<SpritePart>& parts, Vec2 centre, float side, float aspect, int level,
             float alpha = 1) {
    const Vec2 size{side / aspect, side};
    Color fill = level > 0 ? levelColour(level) : palette::kEmptyTile;
    fill.a *= alpha;
    parts.push_back(roundedRect(centre, size, 0.2f, fill));
    if (level > 0) {
        // A faded tile shows its glyph at full strength in the preview ink, as the board's
        // preview letters do, so that it reads in both themes.
        const Color ink = alpha < 1 ? palette::kPreviewInk : glyphColour(level);
        // Capitals 56 % of the tile: the smallest tiles of the examples (48 units) still show
        // their letter as large as the smallest text.
        parts.push_back(glyph(letterGlyph(level), centre, 0.56f * side, ink));
    }
}

// An arrow from `from` to `to` (unit box coordinates).
void addArrow(std::vector<SpritePart>& parts, Vec2 from, Vec2 to, Color colour) {
    parts.push_back(bar(from, to, 0.05f, colour));
    const float dx = to.x - from.x;
    const float dy = to.y - from.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    const Vec2 along{dx / length, dy / length};
    const Vec2 across{-along.y, along.x};
    const float head = 0.08f;
    parts.push_back(polygon({to,
                             {to.x - along.x * head + across.x * head * 0.6f,
                              to.y - along.y * head + across.y * head * 0.6f},
                             {to.x - along.x * head - across.x * head * 0.6f,
                              to.y - along.y * head - across.y * head * 0.6f}},
                            colour));
}

}  // namespace

engine::SpritePtr bestLetterMark() {
    return makeSprite("best-letter-mark",
                      {roundedRect({0, 0}, {1, 1}, 0.26f, palette::kGold, 0.1f)});
}

engine::SpritePtr gearButton() {
    std::vector<SpritePart> parts;
    shapes::addRaisedFace(parts, {1, 1}, 0.3f, palette::kButton);
    // Eight teeth around a ring with a hole.
    for (int tooth = 0; tooth < 8; ++tooth) {
        const float angle = static_cast<float>(tooth) * std::numbers::pi_v<float> / 4;
        const Vec2 inner{0.16f * std::cos(angle), 0.02f + 0.16f * std::sin(angle)};
        const Vec2 outer{0.3f * std::cos(angle), 0.02f + 0.3f * std::sin(angle)};
        parts.push_back(bar(inner, outer, 0.11f, palette::kInkLight));
    }
    parts.push_back(ellipse({0, 0.02f}, {0.42f, 0.42f}, palette::kInkLight));
    parts.push_back(ellipse({0, 0.02f}, {0.16f, 0.16f}, palette::kButton));
    return makeSprite("gear-button", std::move(parts));
}

engine::SpritePtr settingsRow() {
    std::vector<SpritePart> parts;
    shapes::addRaisedFace(parts, {1, 1}, 0.3f, palette::kEmptyTile);
    return makeSprite("settings-row", std::move(parts));
}

engine::SpritePtr mergeExample(int count, int level, int result) {
    // An empty cell with its nearest letters around it (left, right, above, below), an arrow
    // and the letter they make, in a box 3.5 times wider than high.
    constexpr float kAspect = 3.5f;
    constexpr float kSide = 0.3f;
    constexpr float kStep = 0.34f;
    const Vec2 empty{-0.2f, 0};
    const Vec2 around[4] = {{empty.x - kStep / kAspect, 0},
                            {empty.x + kStep / kAspect, 0},
                            {empty.x, kStep},
                            {empty.x, -kStep}};
    std::vector<SpritePart> parts;
    addTile(parts, empty, kSide, kAspect, 0);
    for (int i = 0; i < count && i < 4; ++i)
        addTile(parts, around[i], kSide, kAspect, level);
    addArrow(parts, {0.0f, 0}, {0.14f, 0}, palette::kInkSoft);
    addTile(parts, {0.28f, 0}, 0.6f, kAspect, result);
    return makeSprite("merge-example", std::move(parts));
}

engine::SpritePtr previewExample() {
    constexpr float kAspect = 3.5f;
    std::vector<SpritePart> parts;
    addTile(parts, {-0.12f, 0}, 0.7f, kAspect, 1);
    addTile(parts, {0.12f, 0}, 0.7f, kAspect, 2, 0.25f);
    return makeSprite("preview-example", std::move(parts));
}

engine::SpritePtr itemsExample() {
    constexpr float kAspect = 3.5f;
    std::vector<SpritePart> parts;
    // The clear-A item: an "A" with a stroke through it.
    addTile(parts, {-0.2f, 0}, 0.7f, kAspect, 1);
    parts.push_back(bar({-0.26f, -0.25f}, {-0.14f, 0.25f}, 0.06f, palette::kAccent));
    // The swap item: two letters with arrows both ways.
    addTile(parts, {0.06f, 0}, 0.6f, kAspect, 2);
    addTile(parts, {0.3f, 0}, 0.6f, kAspect, 3);
    addArrow(parts, {0.12f, 0.36f}, {0.24f, 0.36f}, palette::kHighlight);
    addArrow(parts, {0.24f, -0.36f}, {0.12f, -0.36f}, palette::kHighlight);
    return makeSprite("items-example", std::move(parts));
}

std::shared_ptr<const engine::ColourScheme> darkColours() {
    using Swap = engine::ColourScheme::Swap;
    // Each light surface becomes a dark one of the same role; raised faces keep their lip
    // 20 % darker than the face, as in the light palette.
    const std::vector<Swap> surfaces{
        {palette::kBackground, palette::kDarkBackground},
        {palette::kBoard, palette::kDarkBoard},
        {palette::kEmptyTile, palette::kDarkEmptyTile},
        {shade(palette::kEmptyTile, 0.8f), shade(palette::kDarkEmptyTile, 0.8f)},
        {palette::kPanel, palette::kDarkPanel},
        {shade(palette::kPanel, 0.8f), shade(palette::kDarkPanel, 0.8f)},
        {palette::kCard, palette::kDarkCard},
        {palette::kBackdrop, Color::hex(0x000000)},
        // The best-score pad (gold at half opacity) carries ink: a deeper gold keeps it legible.
        {palette::kGold, palette::kDarkGold},
        // A preview's glyph stands on a faint tint of the dark empty tile: light ink reads there.
        {palette::kPreviewInk, palette::kDarkInk},
    };
    const std::vector<Swap> inks{
        {palette::kInk, palette::kDarkInk},
        {palette::kInkSoft, palette::kDarkInkSoft},
    };
    return std::make_shared<engine::ColourScheme>(palette::kDarkBackground, surfaces, inks);
}

}  // namespace scene::art
