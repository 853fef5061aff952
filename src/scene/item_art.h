// Sprites of the item bar: the faces of the two item buttons, the video-offer badge and the
// next-step button, drawn by the program in each element's unit box.
#pragma once

#include "engine/render/draw_list.h"

namespace scene {

enum class ItemFace { Disabled, Usable, Activated };

// The clear-A button: a letter "A" being swept away.
engine::SpritePtr clearAFaceSprite(ItemFace face);
// The swap button: two arrows passing each other.
engine::SpritePtr swapFaceSprite(ItemFace face);
// The badge behind the video offer's caption.
engine::SpritePtr offerBadgeSprite();
// The next-step button: a "skip" double arrow.
engine::SpritePtr nextButtonSprite();

}  // namespace scene
