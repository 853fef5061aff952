#include "scene/art.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <utility>

namespace scene::art {

using engine::Color;
using engine::SpritePart;
using engine::Vec2;

namespace {

// A to G: gold, sky, orange, pine, coral, periwinkle, plum (CIELAB lightness 82, 79, 61, 40,
// 64, 55, 43). The fills were chosen to keep every pair far apart in lightness or on the
// blue-yellow axis, which the common deficiencies keep, not only in red-green hue.
constexpr std::array<Color, 7> kLevelColours{
    Color::hex(0xF5C477),  // A
    Color::hex(0x38D5F7),  // B
    Color::hex(0xFC6110),  // C
    Color::hex(0x066D37),  // D
    Color::hex(0xE08085),  // E
    Color::hex(0x7B72F7),  // F
    Color::hex(0x924E82),  // G
};
constexpr std::array<std::string_view, 7> kGlyphs{"A", "B", "C", "D", "E", "F", "G"};

// Tiles and buttons share one corner (a fraction of the smaller side) and one shadow drop.
constexpr float kTileCorner = 0.2f;
constexpr float kShadowDrop = 0.035f;
constexpr float kLipDrop = 0.02f;
constexpr float kGlyphCapHeight = 0.46f;

bool isLetter(int level) {
    return level >= 1 && level <= 7;
}

float linearChannel(float channel) {
    return channel <= 0.04045f ? channel / 12.92f : std::pow((channel + 0.055f) / 1.055f, 2.4f);
}

// Relative luminance as the contrast guidelines for text define it.
float luminance(Color colour) {
    return 0.2126f * linearChannel(colour.r) + 0.7152f * linearChannel(colour.g) +
           0.0722f * linearChannel(colour.b);
}

float contrast(Color a, Color b) {
    const float la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

}  // namespace

namespace shapes {

SpritePart roundedRect(Vec2 centre, Vec2 size, float corner, Color colour, float stroke) {
    SpritePart part;
    part.kind = SpritePart::Kind::RoundedRect;
    part.centre = centre;
    part.size = size;
    part.cornerRadius = corner;
    part.stroke = stroke;
    part.color = colour;
    return part;
}

SpritePart ellipse(Vec2 centre, Vec2 size, Color colour, float stroke) {
    SpritePart part;
    part.kind = SpritePart::Kind::Ellipse;
    part.centre = centre;
    part.size = size;
    part.stroke = stroke;
    part.color = colour;
    return part;
}

SpritePart polygon(std::vector<Vec2> points, Color colour) {
    SpritePart part;
    part.kind = SpritePart::Kind::Polygon;
    part.points = std::move(points);
    part.color = colour;
    return part;
}

SpritePart bar(Vec2 a, Vec2 b, float width, Color colour) {
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    const Vec2 normal{-dy / length * width / 2, dx / length * width / 2};
    return polygon({a + normal, b + normal, b - normal, a - normal}, colour);
}

SpritePart glyph(std::string_view text, Vec2 centre, float capHeight, Color colour) {
    SpritePart part;
    part.kind = SpritePart::Kind::Glyph;
    part.text = std::string(text);
    part.centre = centre;
    part.size = {capHeight, capHeight};
    part.color = colour;
    part.bold = true;
    return part;
}

void addRaisedFace(std::vector<SpritePart>& parts, Vec2 size, float corner, Color fill) {
    // The face is raised by the shadow's drop; the shadow and the lip peek out below it.
    const Vec2 faceSize{size.x, size.y - kShadowDrop};
    const float faceY = kShadowDrop / 2;
    parts.push_back(roundedRect({0, faceY - kShadowDrop}, faceSize, corner, palette::kShadow));
    parts.push_back(roundedRect({0, faceY - kLipDrop}, faceSize, corner, shade(fill, 0.8f)));
    parts.push_back(roundedRect({0, faceY}, faceSize, corner, fill));
}

engine::SpritePtr makeSprite(std::string name, std::vector<SpritePart> parts) {
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->name = std::move(name);
    sprite->parts = std::move(parts);
    return sprite;
}

}  // namespace shapes

using shapes::addRaisedFace;
using shapes::glyph;
using shapes::makeSprite;
using shapes::roundedRect;

Color levelColour(int level) {
    return isLetter(level) ? kLevelColours[level - 1] : palette::kEmptyTile;
}

Color glyphColour(int level) {
    const Color fill = levelColour(level);
    return contrast(fill, palette::kInk) >= contrast(fill, palette::kInkLight) ? palette::kInk
                                                                               : palette::kInkLight;
}

std::string_view letterGlyph(int level) {
    return isLetter(level) ? kGlyphs[level - 1] : "";
}

Color shade(Color colour, float factor) {
    return {colour.r * factor, colour.g * factor, colour.b * factor, colour.a};
}

engine::SpritePtr letterTile(int level) {
    std::vector<SpritePart> parts;
    addRaisedFace(parts, {0.96f, 0.96f}, kTileCorner, levelColour(level));
    // The glyph sits on the face, which addRaisedFace raises by half the shadow's drop.
    parts.push_back(
        glyph(letterGlyph(level), {0, kShadowDrop / 2}, kGlyphCapHeight, glyphColour(level)));
    return makeSprite("letter-" + std::string(letterGlyph(level)), std::move(parts));
}

engine::SpritePtr letterOutline(int level) {
    return makeSprite(
        "letter-outline-" + std::string(letterGlyph(level)),
        {roundedRect({0, kShadowDrop / 2}, {0.96f, 0.96f - kShadowDrop}, kTileCorner,
                     palette::kInkSoft, 0.025f),
         glyph(letterGlyph(level), {0, kShadowDrop / 2}, kGlyphCapHeight, palette::kPreviewInk)});
}

engine::SpritePtr emptyTile() {
    return makeSprite("empty-tile",
                      {roundedRect({0, 0}, {0.96f, 0.96f}, kTileCorner, palette::kEmptyTile)});
}

engine::SpritePtr cellSlot() {
    return makeSprite("cell-slot",
                      {roundedRect({0, 0}, {0.96f, 0.96f}, kTileCorner, palette::kCellSlot)});
}

engine::SpritePtr boardPanel() {
    // The shadow is only the strip that peeks out below the panel, so that the panel's area
    // is not filled twice; its corners match the panel's (the panel is square).
    constexpr float kCorner = 0.045f;
    constexpr float kStrip = 0.12f;
    return makeSprite(
        "board-panel",
        {roundedRect({0, -0.5f + kStrip / 2}, {1, kStrip}, kCorner / kStrip, palette::kShadow),
         roundedRect({0, 0.003f}, {1, 0.994f}, kCorner, palette::kBoard)});
}

engine::SpritePtr panel(Color fill) {
    return makeSprite("panel", {roundedRect({0, 0}, {1, 1}, 0.2f, fill)});
}

engine::SpritePtr card() {
    return makeSprite("card", {roundedRect({0, -0.004f}, {1, 0.992f}, 0.06f, palette::kShadow),
                               roundedRect({0, 0.004f}, {1, 0.992f}, 0.06f, palette::kCard)});
}

engine::SpritePtr backdrop() {
    return makeSprite("backdrop", {roundedRect({0, 0}, {1, 1}, 0, palette::kBackdrop)});
}

engine::SpritePtr tipPlate(Vec2 textBox, float padding) {
    const float width = (textBox.x + 2 * padding) / textBox.x;
    return makeSprite("tip-plate", {roundedRect({0, 0}, {width, 1}, 0.16f, palette::kTipPlate)});
}

engine::SpritePtr button(Color fill, std::string_view label, Color labelColour) {
    std::vector<SpritePart> parts;
    addRaisedFace(parts, {1.0f, 1.0f}, 0.3f, fill);
    if (!label.empty()) parts.push_back(glyph(label, {0, kShadowDrop / 2}, 0.34f, labelColour));
    return makeSprite("button-" + std::string(label), std::move(parts));
}

engine::SpritePtr selectionRing() {
    // A soft halo and a solid ring; the tile covers the ring's inner edge.
    return makeSprite(
        "selection-ring",
        {roundedRect({0, 0}, {1, 1}, kTileCorner, shade(palette::kHighlight, 1.0f), 0.1f),
         roundedRect({0, 0}, {0.9f, 0.9f}, kTileCorner, palette::kInkLight, 0.04f)});
}

engine::SpritePtr focusRing(Vec2 box) {
    constexpr float kOuter = 10;   // the dark band, canvas units
    constexpr float kInner = 6;    // the gold line inside it
    constexpr float kCorner = 30;  // corner radius of the outer edge
    const float side = std::max(std::min(box.x, box.y), 2 * (kOuter + kInner) + 1);
    const float innerSide = side - 2 * kOuter;
    return makeSprite(
        "focus-ring",
        {roundedRect({0, 0}, {1, 1}, kCorner / side, palette::kInk, kOuter / side),
         roundedRect({0, 0}, {1 - 2 * kOuter / box.x, 1 - 2 * kOuter / box.y},
                     (kCorner - kOuter) / innerSide, palette::kGold, kInner / innerSide)});
}

}  // namespace scene::art
