// The art of the share button: a flat button with a program-drawn share icon, and its sparkle
// flip-book. The QR panel and the game service's panels use art::backdrop and art::card.
#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/render/draw_list.h"
#include "scene/art.h"

namespace scene::share_art {

inline constexpr engine::Color kButtonFill = art::palette::kButton;
inline constexpr engine::Color kIconInk = art::palette::kInkLight;
inline constexpr engine::Color kSparkle = art::palette::kGold;

// The share button for a button of `size` canvas units: three linked dots in the upper part,
// round whatever the button's width, room for a label below.
engine::SpritePtr shareButton(engine::Vec2 size);
// The frames of a four-pointed sparkle that grows and fades: empty, small, full, small.
std::vector<engine::SpritePtr> sparkleFrames();

}  // namespace scene::share_art
