#include "scene/item_art.h"

#include <string>
#include <utility>
#include <vector>

#include "scene/art.h"

namespace scene {
namespace {

using art::shapes::bar;
using art::shapes::glyph;
using art::shapes::polygon;
using art::shapes::roundedRect;
using engine::Color;
using engine::SpritePart;
using engine::Vec2;
namespace palette = art::palette;

// The item bar's buttons are 240 x 170 units: x lengths are scaled by this to draw squares.
constexpr float kAspect = 170.0f / 240.0f;

// Light faces, so that the dark captions and times under the icons read; the icons carry the
// colour. The disabled face is greyed all over; the armed swap takes the selection's blue.
constexpr Color kUsableFill = palette::kCard;
constexpr Color kDisabledFill = Color::hex(0xE2DBD1);
constexpr Color kDisabledInk = Color::hex(0xB0A699);
constexpr Color kIconInk = palette::kButton;
constexpr Color kSwapInk = palette::kHighlight;
constexpr Color kNextInk = palette::kAccent;
constexpr float kCorner = 0.24f;

Color fillOf(ItemFace face) {
    switch (face) {
        case ItemFace::Disabled:
            return kDisabledFill;
        case ItemFace::Activated:
            return palette::kHighlight;
        case ItemFace::Usable:
            break;
    }
    return kUsableFill;
}

// The disabled face shows its remaining time under the icon, so the icon sits higher there.
// Every face keeps its icon in the upper part: below it the disabled face shows the remaining
// time and the others the item's caption.
float iconY(ItemFace) {
    return 0.16f;
}

// The raised face; the activated one also gets a white ring inside its edge.
std::vector<SpritePart> face(ItemFace state) {
    std::vector<SpritePart> parts;
    art::shapes::addRaisedFace(parts, {0.96f, 0.94f}, kCorner, fillOf(state));
    if (state == ItemFace::Activated) {
        parts.push_back(roundedRect({0, 0.02f}, {0.88f, 0.8f}, kCorner, palette::kInkLight, 0.05f));
    }
    return parts;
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

// A right-pointing arrow: a shaft from `left` to the head, whose tip is at `tipX`.
void addArrow(std::vector<SpritePart>& parts, float left, float tipX, float y, float direction,
              Color ink) {
    const float head = 0.12f * kAspect * 1.6f;
    const float baseX = tipX - direction * head;
    parts.push_back(bar({left, y}, {baseX, y}, 0.09f, ink));
    parts.push_back(polygon(
        direction > 0 ? std::vector<Vec2>{{baseX, y - 0.13f}, {tipX, y}, {baseX, y + 0.13f}}
                      : std::vector<Vec2>{{baseX, y + 0.13f}, {tipX, y}, {baseX, y - 0.13f}},
        ink));
}

}  // namespace

engine::SpritePtr clearAFaceSprite(ItemFace state) {
    const bool disabled = state == ItemFace::Disabled;
    const float y = iconY(state);
    const float side = disabled ? 0.42f : 0.5f;
    auto parts = face(state);
    // A small "A" tile on the left, with three strokes sweeping it away to the right.
    const Vec2 tileAt{-0.1f, y};
    const Color tileFill = disabled ? kDisabledInk : art::levelColour(1);
    parts.push_back(roundedRect({tileAt.x, tileAt.y - 0.03f}, {side * kAspect, side}, 0.22f,
                                disabled ? kDisabledInk : art::shade(tileFill, 0.8f)));
    parts.push_back(roundedRect(tileAt, {side * kAspect, side}, 0.22f, tileFill));
    parts.push_back(
        glyph("A", tileAt, side * 0.5f, disabled ? kDisabledFill : art::glyphColour(1)));
    const Color sweep = disabled ? kDisabledInk : kIconInk;
    const float right = tileAt.x + side * kAspect / 2 + 0.05f;
    for (int i = 0; i < 3; ++i) {
        const float dy = y + side * 0.28f * static_cast<float>(1 - i);
        const float length = 0.16f - 0.03f * static_cast<float>(i == 1 ? 0 : 1);
        parts.push_back(bar({right, dy}, {right + length, dy - 0.02f}, 0.055f, sweep));
    }
    return art::shapes::makeSprite(std::string("clear-a-") + faceName(state), std::move(parts));
}

engine::SpritePtr swapFaceSprite(ItemFace state) {
    const float y = iconY(state);
    const Color ink = state == ItemFace::Disabled ? kDisabledInk
                      : state == ItemFace::Usable ? kSwapInk
                                                  : palette::kInkLight;
    auto parts = face(state);
    // Two arrows passing each other: the upper one to the right, the lower one to the left.
    addArrow(parts, -0.2f, 0.2f, y + 0.1f, 1, ink);
    addArrow(parts, 0.2f, -0.2f, y - 0.1f, -1, ink);
    return art::shapes::makeSprite(std::string("swap-") + faceName(state), std::move(parts));
}

engine::SpritePtr offerBadgeSprite() {
    std::vector<SpritePart> parts;
    art::shapes::addRaisedFace(parts, {0.98f, 0.92f}, 0.5f, palette::kOffer);
    return art::shapes::makeSprite("video-offer", std::move(parts));
}

// The caption "Next" sits under the icon, so the double arrow sits in the upper part.
engine::SpritePtr nextButtonSprite() {
    auto parts = face(ItemFace::Usable);
    const float y = 0.14f;
    const float h = 0.19f;
    const float w = h * kAspect * 1.4f;
    parts.push_back(polygon({{-w, y - h}, {0.0f, y}, {-w, y + h}}, kNextInk));
    parts.push_back(polygon({{0.0f, y - h}, {w, y}, {0.0f, y + h}}, kNextInk));
    return art::shapes::makeSprite("next-step", std::move(parts));
}

}  // namespace scene
