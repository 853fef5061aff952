#include "scene/share_art.h"

#include <string>
#include <utility>

#include "scene/art.h"

namespace scene::share_art {

namespace {

using art::shapes::addRaisedFace;
using art::shapes::bar;
using art::shapes::ellipse;
using art::shapes::makeSprite;
using art::shapes::polygon;
using engine::SpritePart;
using engine::Vec2;

}  // namespace

engine::SpritePtr shareButton(Vec2 size) {
    std::vector<SpritePart> parts;
    addRaisedFace(parts, {1.0f, 1.0f}, 0.22f, kButtonFill);
    // Three linked dots in the upper part; the label goes below them. Widths are in units of
    // the button's height, so the icon keeps its shape on a wide button.
    const float x = size.x > 0 ? size.y / size.x : 1.0f;
    const Vec2 top{0.17f * x, 0.36f}, middle{-0.17f * x, 0.2f}, bottom{0.17f * x, 0.04f};
    parts.push_back(bar(middle, top, 0.04f, kIconInk));
    parts.push_back(bar(middle, bottom, 0.04f, kIconInk));
    for (Vec2 dot : {top, middle, bottom})
        parts.push_back(ellipse(dot, {0.17f * x, 0.17f}, kIconInk));
    return makeSprite("share-button", std::move(parts));
}

std::vector<engine::SpritePtr> sparkleFrames() {
    std::vector<engine::SpritePtr> frames;
    // The empty frame comes first, so a looping flip-book goes from half size to nothing before it
    // grows again.
    const float sizes[] = {0.0f, 0.5f, 1.0f, 0.5f};
    int index = 0;
    for (float size : sizes) {
        std::vector<SpritePart> parts;
        // At size 0 both diamonds would have no area, so the frame gets no parts but still keeps
        // its place in the sequence.
        if (size > 0) {
            // Half-length and half-width of a ray pair: size 0.5 gives 0.25 and 0.06.
            const float r = 0.5f * size, w = 0.12f * size;
            parts.push_back(polygon({{0, r}, {w, 0}, {0, -r}, {-w, 0}}, kSparkle));
            parts.push_back(polygon({{-r, 0}, {0, w}, {r, 0}, {0, -w}}, kSparkle));
        }
        frames.push_back(makeSprite("sparkle-" + std::to_string(index++), std::move(parts)));
    }
    return frames;
}

}  // namespace scene::share_art
