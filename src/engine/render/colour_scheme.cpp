/*
 * Swaps built colours for a scheme's by searching its lists, and keeps recoloured sprite copies in
 * a cache keyed by the sprite's address. A const lookup fills that cache.
 */
#include "engine/render/colour_scheme.h"

#include <utility>

namespace engine {
namespace {

bool sameShade(Color a, Color b) {
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

// Copies made for sprites that are gone are dropped once this many copies are kept.
constexpr std::size_t kPruneAt = 1024;

}  // namespace

ColourScheme::ColourScheme(Color background, std::vector<Swap> shapes, std::vector<Swap> texts)
    : background_(background), shapes_(std::move(shapes)), texts_(std::move(texts)) {}

Color ColourScheme::swapped(const std::vector<Swap>& swaps, Color built) {
    // The first match wins and its result is not looked up again: with swaps A to B and B to C, A
    // becomes B.
    for (const Swap& swap : swaps) {
        if (sameShade(swap.from, built)) return {swap.to.r, swap.to.g, swap.to.b, built.a};
    }
    return built;
}

const SpritePtr& ColourScheme::sprite(const SpritePtr& sprite) const {
    if (!sprite) return sprite;
    auto found = copies_.find(sprite.get());
    // A new sprite may reuse a freed one's address; the old weak pointer then locks to null, and
    // the entry is rebuilt below.
    if (found != copies_.end() && found->second.source.lock() == sprite) {
        return found->second.sprite ? found->second.sprite : sprite;
    }
    if (copies_.size() >= kPruneAt)
        std::erase_if(copies_, [](const auto& entry) { return entry.second.source.expired(); });
    Recoloured& entry = copies_[sprite.get()];
    entry.source = sprite;
    entry.sprite = recoloured(*sprite);
    return entry.sprite ? entry.sprite : sprite;
}

SpritePtr ColourScheme::recoloured(const Sprite& sprite) const {
    bool changed = false;
    auto copy = std::make_shared<Sprite>(sprite);
    for (SpritePart& part : copy->parts) {
        const Color colour = shapeColour(part.color);
        changed = changed || !(colour == part.color);
        part.color = colour;
    }
    // Null is cached too, so an unaffected sprite is not examined again.
    if (!changed) return nullptr;
    return copy;
}

}  // namespace engine
