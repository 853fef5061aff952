/*
 * Builds sprites as lists of flat parts, in fractions of a unit box centred on the origin with y
 * pointing up. Where a box size is given, shapes are laid out in canvas units and each x is
 * divided by box.x and each y by box.y, so squares stay square once the sprite is stretched over
 * that box. Shadows are appended before the faces that cover them, so the order of the push_back
 * calls matters. The finished list is moved into makeSprite with a name.
 */
#include "scene/tutorial_art.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "scene/art.h"

namespace scene::art {
namespace {

using engine::Color;
using engine::SpritePart;
using engine::Vec2;
using shapes::glyph;
using shapes::makeSprite;
using shapes::polygon;
using shapes::roundedRect;

constexpr float kTileCorner = 0.18f;

// A square letter tile of `side` canvas units centred at canvas x `x` (from the box centre) in
// a box of `box` canvas units.
void addTile(std::vector<SpritePart>& parts, int level, float x, float side, Vec2 box) {
    const Vec2 centre{x / box.x, 0};
    const Vec2 size{side / box.x, side / box.y};
    parts.push_back(roundedRect({centre.x, centre.y - 0.03f}, size, kTileCorner, palette::kShadow));
    parts.push_back(roundedRect(centre, size, kTileCorner, levelColour(level)));
    parts.push_back(glyph(letterGlyph(level), centre, 0.46f * size.y, glyphColour(level)));
}

}  // namespace

engine::SpritePtr plusPanel() {
    constexpr float third = 1.0f / 3.0f;
    return makeSprite("plus-panel", {roundedRect({0, 0}, {1, third}, 0.12f, palette::kBoard),
                                     roundedRect({0, 0}, {third, 1}, 0.12f, palette::kBoard)});
}

engine::SpritePtr fourToCRule(Vec2 box) {
    // In a 700 by 120 box the side is 96 and the step 107.52, so the row is 5 * 107.52 + 96 =
    // 633.6 wide. Nothing checks the width: a box narrower than 5.28 times its height lets the end
    // tiles stick out.
    const float side = box.y * 0.8f;
    const float step = side * 1.12f;
    std::vector<SpritePart> parts;
    // Four "A", the arrow in the gap of one tile, then the "C": six steps wide.
    const float first = -2.5f * step;
    for (int i = 0; i < 4; ++i)
        addTile(parts, 1, first + i * step, side, box);
    const float arrowX = first + 4 * step;
    const float half = side * 0.34f;
    auto at = [&](float x, float y) { return Vec2{(arrowX + x) / box.x, y / box.y}; };
    parts.push_back(
        polygon({at(-half, -half * 0.28f), at(half * 0.2f, -half * 0.28f),
                 at(half * 0.2f, -half * 0.7f), at(half, 0), at(half * 0.2f, half * 0.7f),
                 at(half * 0.2f, half * 0.28f), at(-half, half * 0.28f)},
                palette::kInk));
    addTile(parts, 3, first + 5 * step, side, box);
    return makeSprite("rule-four-a-to-c", std::move(parts));
}

engine::SpritePtr letterParade(Vec2 box) {
    const float side = box.y * 0.9f;
    const float step = side * 1.1f;
    std::vector<SpritePart> parts;
    // Level 4 lands on x = 0, which centres the seven tiles; a change of the range must change the
    // 4 too.
    for (int level = 1; level <= 7; ++level)
        addTile(parts, level, (level - 4) * step, side, box);
    return makeSprite("letter-parade", std::move(parts));
}

engine::SpritePtr progressDots(int count, int done, Vec2 box) {
    const float side = box.y;
    const float step = side * 2;
    std::vector<SpritePart> parts;
    for (int i = 0; i < count; ++i) {
        // Dividing by 2.0f keeps the half step that centres an even count: four dots in a 200 by
        // 28 box stand at -84, -28, 28 and 84 canvas units.
        const Vec2 centre{(i - (count - 1) / 2.0f) * step / box.x, 0};
        const Color fill = i < done ? palette::kAccent : palette::kBoard;
        parts.push_back(shapes::ellipse(centre, {side / box.x, 1}, fill));
    }
    return makeSprite("progress-" + std::to_string(done) + "-of-" + std::to_string(count),
                      std::move(parts));
}

engine::SpritePtr playButton(Vec2 box) {
    std::vector<SpritePart> parts;
    parts.push_back(roundedRect({0, -0.03f}, {1.0f, 0.94f}, 0.3f, palette::kShadow));
    // The face spans -0.46 to 0.48 and the shadow -0.50 to 0.44, so a strip of 0.04 shows below.
    parts.push_back(roundedRect({0, 0.01f}, {1.0f, 0.94f}, 0.3f, palette::kAccent));
    const float half = box.y * 0.24f;
    auto at = [&](float x, float y) { return Vec2{x / box.x, 0.01f + y / box.y}; };
    parts.push_back(polygon({at(-half * 0.8f, -half), at(half * 1.1f, 0), at(-half * 0.8f, half)},
                            palette::kInkLight));
    return makeSprite("play-button", std::move(parts));
}

}  // namespace scene::art
