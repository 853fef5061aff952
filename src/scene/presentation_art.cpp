/*
 * Builds sprites from flat shapes placed in a unit box whose centre is the origin and whose y axis
 * points up. The public functions gather parts into a vector and hand it to makeSprite; later
 * parts cover earlier ones, so shadows and lips are pushed before faces, and faces before symbols.
 * The round icons start from one shared three-layer base and add their symbol on top. Only the
 * letter ladder needs the real box size, because its tiles must stay square in a box that is not.
 */
#include "scene/presentation_art.h"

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

constexpr Color kHandFill = Color::hex(0xFFFFFF);
constexpr Color kHandOutline = palette::kInk;
// Added to a shape's whole width and height, so the visible rim is half of it, 0.013, on each
// side.
constexpr float kHandOutlineWidth = 0.026f;

// A five-pointed star centred at `centre`.
std::vector<Vec2> star(Vec2 centre, float outer, float inner) {
    std::vector<Vec2> points;
    for (int i = 0; i < 10; ++i) {
        // Ten corners 36 degrees apart, starting straight up: even ones are tips at `outer`, odd
        // ones are notches at `inner`.
        const float radius = i % 2 == 0 ? outer : inner;
        const float angle = std::numbers::pi_v<float> / 2 + i * std::numbers::pi_v<float> / 5;
        points.push_back(
            {centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)});
    }
    return points;
}

// A round button with a soft shadow and a darker lip.
std::vector<SpritePart> roundButton(Color fill) {
    // The lip and the face are the same size; the face sits 0.02 higher, which leaves the lip
    // showing along the bottom edge.
    return {ellipse({0, -0.03f}, {0.94f, 0.94f}, palette::kShadow),
            ellipse({0, 0.0f}, {0.94f, 0.94f}, shade(fill, 0.8f)),
            ellipse({0, 0.02f}, {0.94f, 0.94f}, fill)};
}

// A tile of `side` canvas units centred at canvas x `x` from the centre of a box of `box`.
void addLadderTile(std::vector<SpritePart>& parts, int level, float x, float side, Vec2 box) {
    // Dividing each axis by its own box length keeps the tile square on the canvas: side 90 in a
    // 690 x 100 box gives about 0.13 x 0.9.
    const Vec2 size{side / box.x, side / box.y};
    const float drop = 0.06f * size.y;
    parts.push_back(roundedRect({x / box.x, -drop}, size, 0.22f, palette::kShadow));
    parts.push_back(
        roundedRect({x / box.x, -drop / 2}, size, 0.22f, shade(levelColour(level), 0.8f)));
    parts.push_back(roundedRect({x / box.x, 0}, size, 0.22f, levelColour(level)));
    parts.push_back(glyph(letterGlyph(level), {x / box.x, 0}, 0.46f * size.y, glyphColour(level)));
}

}  // namespace

// Each shape is drawn as a dark outline under its white fill; the fills are drawn again at the
// end, so that no outline shows where the shapes overlap.
engine::SpritePtr handPointer() {
    // The hand hangs from the top of the box: the index finger's tip ends at y 0.15 - 0.3 / 2 = 0,
    // level with the box centre. Moving that finger shifts the spot the hand points at.
    const std::vector<SpritePart> shapes{
        roundedRect({0.06f, 0.33f}, {0.3f, 0.22f}, 0.32f, kHandFill),   // back of the hand
        roundedRect({-0.05f, 0.15f}, {0.1f, 0.3f}, 0.5f, kHandFill),    // index finger
        roundedRect({0.035f, 0.22f}, {0.08f, 0.11f}, 0.5f, kHandFill),  // folded fingers
        roundedRect({0.11f, 0.225f}, {0.08f, 0.11f}, 0.5f, kHandFill),
        roundedRect({0.18f, 0.235f}, {0.075f, 0.1f}, 0.5f, kHandFill),
        roundedRect({0.235f, 0.34f}, {0.085f, 0.18f}, 0.5f, kHandFill),  // thumb
    };
    std::vector<SpritePart> parts;
    for (const SpritePart& shape : shapes) {
        SpritePart outline = shape;
        outline.color = kHandOutline;
        outline.size = {shape.size.x + kHandOutlineWidth, shape.size.y + kHandOutlineWidth};
        parts.push_back(outline);
    }
    for (const SpritePart& shape : shapes)
        parts.push_back(shape);
    // The folded fingers' seams and the cuff at the wrist.
    parts.push_back(bar({0.075f, 0.19f}, {0.075f, 0.26f}, 0.012f, kHandOutline));
    parts.push_back(bar({0.145f, 0.2f}, {0.145f, 0.27f}, 0.012f, kHandOutline));
    // The cuff's top edge, 0.465 + 0.035, lands on the box's edge at 0.5, so it cannot move up or
    // grow taller without leaving the box.
    parts.push_back(roundedRect({0.06f, 0.465f}, {0.33f, 0.07f}, 0.4f, kHandOutline));
    parts.push_back(roundedRect({0.06f, 0.465f}, {0.3f, 0.045f}, 0.4f, palette::kHighlight));
    return makeSprite("hand-pointer", std::move(parts));
}

engine::SpritePtr gameOverBackdrop() {
    return backdrop();
}

engine::SpritePtr bestScorePad() {
    return makeSprite("best-score-pad", {roundedRect({0, 0}, {1, 1}, 0.2f, palette::kGold)});
}

engine::SpritePtr letterLadder(Vec2 box) {
    const float side = box.y * 0.9f;
    // Seven tiles have six steps between their centres, and the outer tiles end flush with the
    // box. For 690 x 100 the side is 90 and the step 100, so level 1 sits at -300 with its left
    // edge at -345. A box narrower than 6.3 times its height makes the tiles overlap.
    const float step = (box.x - side) / 6;
    std::vector<SpritePart> parts;
    for (int level = 1; level <= 7; ++level)
        addLadderTile(parts, level, (level - 4) * step, side, box);
    return makeSprite("letter-ladder", std::move(parts));
}

engine::SpritePtr scorePopupPill(bool light) {
    return makeSprite(
        "score-popup-pill",
        light ? std::vector<SpritePart>{roundedRect({0, 0}, {1, 1}, 0.5f, kPopupPillLight),
                                        roundedRect({0, 0}, {1, 1}, 0.5f, palette::kInk, 0.05f)}
              : std::vector<SpritePart>{roundedRect({0, 0}, {1, 1}, 0.5f, kPopupPillDark)});
}

engine::SpritePtr rankButton() {
    std::vector<SpritePart> parts = roundButton(palette::kHighlight);
    // The three bars share a baseline at y -0.21 (centre minus half the height), so changing a
    // bar's height means moving its centre too.
    parts.push_back(roundedRect({-0.2f, -0.08f}, {0.16f, 0.26f}, 0.12f, palette::kInkLight));
    parts.push_back(roundedRect({0, 0.0f}, {0.16f, 0.42f}, 0.12f, palette::kInkLight));
    parts.push_back(roundedRect({0.2f, -0.12f}, {0.16f, 0.18f}, 0.12f, palette::kInkLight));
    return makeSprite("rank-button", std::move(parts));
}

engine::SpritePtr rateButton() {
    std::vector<SpritePart> parts = roundButton(palette::kGold);
    parts.push_back(polygon(star({0, 0.03f}, 0.3f, 0.13f), palette::kInkLight));
    return makeSprite("rate-button", std::move(parts));
}

engine::SpritePtr achievementsIcon() {
    std::vector<SpritePart> parts = roundButton(palette::kAccent);
    parts.push_back(polygon({{-0.2f, 0.3f}, {-0.06f, 0.3f}, {0.06f, 0.02f}, {-0.06f, 0.0f}},
                            palette::kCaptionLight));
    parts.push_back(
        polygon({{0.2f, 0.3f}, {0.06f, 0.3f}, {-0.06f, 0.02f}, {0.06f, 0.0f}}, palette::kInkLight));
    // Drawn after both ribbons to hide their lower ends, which stop inside the disc.
    parts.push_back(ellipse({0, -0.1f}, {0.36f, 0.36f}, palette::kInkLight));
    parts.push_back(polygon(star({0, -0.11f}, 0.13f, 0.055f), palette::kAccent));
    return makeSprite("achievements-icon", std::move(parts));
}

}  // namespace scene::art
