// UI components that draw: images (a sprite in a colour) and texts (with colour and size
// mark-up), and the canvas group that fades a whole subtree.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/draw_list.h"

namespace engine {

// Anything with a colour that tweens can change and taps can hit.
class Graphic : public Component {
public:
    Color color() const { return color_; }
    void setColor(Color color);
    // Whether taps stop at this graphic (and go to the handlers on it or above it).
    bool raycastTarget = true;
    // The least size, in the element's own units, of the area that takes taps, centred on the
    // element: a small picture (a gear, a pill) still takes a thumb's tap around it. Each side
    // is the larger of this and the element's size; zero keeps the drawn rectangle.
    Vec2 minHitSize{0, 0};

private:
    Color color_{};
};

class Image : public Graphic {
public:
    SpritePtr sprite;
    void setSprite(SpritePtr newSprite);
};

class Text : public Graphic {
public:
    const std::string& text() const { return text_; }
    void setText(std::string text);
    float fontSize = 48;
    TextAlign align = TextAlign::Center;
    bool wrap = true;
    bool bold = false;
    // Wrapped lines are evened out: the block keeps its number of lines at the narrowest width
    // that allows it, so no word is left on a line of its own.
    bool balance = false;

private:
    std::string text_;
};

// Multiplies the alpha of everything drawn at and below its element.
class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool blocksRaycasts = true;  // false: taps pass through this subtree
};

}  // namespace engine
