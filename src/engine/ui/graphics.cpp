/*
 * Setters that store their argument; the sprite and the string are moved in.
 */
#include "engine/ui/graphics.h"

#include <utility>

namespace engine {

void Graphic::setColor(Color color) {
    color_ = color;
}

void Image::setSprite(SpritePtr newSprite) {
    sprite = std::move(newSprite);
}

void Text::setText(std::string text) {
    text_ = std::move(text);
}

}  // namespace engine
