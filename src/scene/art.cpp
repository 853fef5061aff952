#include "scene/art.h"

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace scene::art {
namespace {

using engine::Color;
using engine::SpritePart;
using engine::Vec2;

// Okabe-Ito colours, A to G.
constexpr std::array<Color, 7> kLevelColours{
    Color::hex(0xE69F00),  // A orange
    Color::hex(0x56B4E9),  // B sky blue
    Color::hex(0x009E73),  // C bluish green
    Color::hex(0xF0E442),  // D yellow
    Color::hex(0x0072B2),  // E blue
    Color::hex(0xD55E00),  // F vermillion
    Color::hex(0xCC79A7),  // G reddish purple
};
// Dark glyphs on the light fills, white on the dark ones.
constexpr std::array<bool, 7> kDarkGlyph{true, true, false, true, false, false, true};
constexpr std::array<std::string_view, 7> kGlyphs{"A", "B", "C", "D", "E", "F", "G"};

constexpr float kTileCorner = 0.18f;

bool isLetter(int level) {
    return level >= 1 && level <= 7;
}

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

SpritePart glyph(std::string_view text, Vec2 centre, float height, Color color) {
    SpritePart part;
    part.kind = SpritePart::Kind::Glyph;
    part.text = std::string(text);
    part.centre = centre;
    part.size = {height, height};
    part.color = color;
    part.bold = true;
    return part;
}

engine::SpritePtr makeSprite(std::string name, std::vector<SpritePart> parts) {
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->name = std::move(name);
    sprite->parts = std::move(parts);
    return sprite;
}

}  // namespace

Color levelColour(int level) {
    return isLetter(level) ? kLevelColours[level - 1] : palette::kEmptyTile;
}

Color glyphColour(int level) {
    if (!isLetter(level)) return palette::kInk;
    return kDarkGlyph[level - 1] ? palette::kInk : palette::kInkLight;
}

std::string_view letterGlyph(int level) {
    return isLetter(level) ? kGlyphs[level - 1] : "";
}

engine::SpritePtr letterTile(int level) {
    std::vector<SpritePart> parts;
    parts.push_back(roundedRect({0, -0.025f}, {0.98f, 0.96f}, kTileCorner, palette::kShadow));
    parts.push_back(roundedRect({0, 0.01f}, {0.98f, 0.96f}, kTileCorner, levelColour(level)));
    parts.push_back(glyph(letterGlyph(level), {0, 0.01f}, 0.46f, glyphColour(level)));
    return makeSprite("letter-" + std::string(letterGlyph(level)), std::move(parts));
}

engine::SpritePtr emptyTile() {
    return makeSprite("empty-tile",
                      {roundedRect({0, 0}, {0.98f, 0.96f}, kTileCorner, palette::kEmptyTile)});
}

engine::SpritePtr cellSlot() {
    return makeSprite("cell-slot",
                      {roundedRect({0, 0}, {1.0f, 1.0f}, kTileCorner, palette::kCellSlot)});
}

engine::SpritePtr boardPanel() {
    return makeSprite("board-panel", {roundedRect({0, 0}, {1, 1}, 0.04f, palette::kBoard)});
}

engine::SpritePtr panel(Color fill) {
    return makeSprite("panel", {roundedRect({0, 0}, {1, 1}, 0.16f, fill)});
}

engine::SpritePtr button(Color fill, std::string_view label, Color labelColour) {
    std::vector<SpritePart> parts;
    parts.push_back(roundedRect({0, -0.03f}, {1.0f, 0.94f}, 0.25f, palette::kShadow));
    parts.push_back(roundedRect({0, 0.01f}, {1.0f, 0.94f}, 0.25f, fill));
    if (!label.empty()) parts.push_back(glyph(label, {0, 0.01f}, 0.36f, labelColour));
    return makeSprite("button-" + std::string(label), std::move(parts));
}

engine::SpritePtr selectionRing() {
    return makeSprite("selection-ring",
                      {roundedRect({0, 0}, {1, 1}, kTileCorner, palette::kHighlight, 0.07f)});
}

}  // namespace scene::art
