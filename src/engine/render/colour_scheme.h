// ColourScheme: another set of colours for a scene that was built in one (a dark theme over
// the light one). When a scene has a scheme, its draw list shows the scheme's background, and
// every sprite part and text whose colour the scheme swaps in the scheme's colour; everything
// else draws as built. Colours match on red, green and blue; the drawn alpha stays the built
// one, so a faded part stays just as faded.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/draw_list.h"

namespace engine {

class ColourScheme {
public:
    struct Swap {
        Color from;
        Color to;
    };

    // `shapes` swap colours of sprite parts, `texts` the colours of texts.
    ColourScheme(Color background, std::vector<Swap> shapes, std::vector<Swap> texts);

    Color background() const { return background_; }
    Color shapeColour(Color built) const { return swapped(shapes_, built); }
    Color textColour(Color built) const { return swapped(texts_, built); }
    // `sprite` in the scheme's colours: a copy made once per sprite and kept, or `sprite`
    // itself when none of its colours is swapped.
    const SpritePtr& sprite(const SpritePtr& sprite) const;

private:
    static Color swapped(const std::vector<Swap>& swaps, Color built);
    SpritePtr recoloured(const Sprite& sprite) const;

    struct Recoloured {
        std::weak_ptr<const Sprite> source;  // tells a reused address from the sprite it was
        SpritePtr sprite;
    };
    Color background_;
    std::vector<Swap> shapes_;
    std::vector<Swap> texts_;
    mutable std::unordered_map<const Sprite*, Recoloured> copies_;
};

}  // namespace engine
