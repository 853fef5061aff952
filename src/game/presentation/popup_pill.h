// PopupPill: fits the pill behind a score popup to the popup's text, once AddScore has written
// it: wide enough for the number at its mark-up size, dark behind light text and light behind
// dark text (the mark-up fixes the colours, so the pill makes them read), and moved sideways so
// that the whole pill stays on the canvas (a popup over the right-hand column would run off it).
// The pill stays hidden until then, and for a popup without text.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/draw_list.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class PopupPill : public engine::Component {
public:
    engine::Image* pill = nullptr;  // on the popup's own element, whose size it sets
    engine::Text* text = nullptr;
    engine::SpritePtr forLightText;
    engine::SpritePtr forDarkText;
    float glyphWidth = 0.62f;      // a digit's advance, as a share of the font size
    engine::Vec2 padding{36, 16};  // around the text, each side
    float canvasMargin = 12;       // kept clear between the pill and the canvas edge

    // Notes the popup as its template built it, for asBuilt().
    void awake() override;
    void start() override;
    // Puts the popup back as its template built it: a kept popup taken again looks new.
    void asBuilt();

    // The pill's size for `text` (mark-up included) drawn at `fontSize` by default.
    engine::Vec2 pillSize(const std::string& markedUp, float fontSize) const;
    // How far a box `width` wide centred at `x` must move to stay `margin` inside the canvas.
    static float shiftOntoCanvas(float x, float width, float margin);

private:
    engine::SpritePtr builtSprite_;
    bool builtPillShown_ = false;
    engine::Vec2 builtSize_{};
    std::string builtText_;
};
