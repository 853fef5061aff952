// TextBackdrop: shows a backdrop image only while the text beside it has something to read,
// so a tip line set to a blank (between two tutorial phases) leaves no empty plate on screen.
#pragma once

#include "engine/core/component.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class TextBackdrop : public engine::Component {
public:
    engine::Image* backdrop = nullptr;
    engine::Text* text = nullptr;

    void update() override;
    // The next frame when the backdrop's state and the text disagree; else no change.
    float secondsUntilChange() const override;

private:
    bool readable() const;
};
