// PreviewOutline: shows an outline over a letter image while the image is faded (a preview
// letter, drawn at the alpha the game gives it), and hides it once the letter is real, so that
// a preview reads against its empty cell without changing the alpha of the letter itself.
#pragma once

#include "engine/core/component.h"

namespace engine {
class Image;
}

class PreviewOutline : public engine::Component {
public:
    engine::Image* letter = nullptr;   // the letter's own image, whose alpha the game sets
    engine::Image* outline = nullptr;  // drawn above it at full strength

    void start() override { update(); }
    void update() override;
    // The next frame when the outline's state and the letter's fading disagree; else no change.
    float secondsUntilChange() const override;
};
