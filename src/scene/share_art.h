// The art of the share button, the QR panel and the game service's panels: a flat button with a
// program-drawn share icon, the shade and card of the panels, and the share button's sparkle
// flip-book.
#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/render/draw_list.h"
#include "scene/art.h"

namespace scene::share_art {

inline constexpr engine::Color kButtonFill = art::palette::kButton;
inline constexpr engine::Color kIconInk = art::palette::kInkLight;
inline constexpr engine::Color kBackdrop = art::palette::kBackdrop;
inline constexpr engine::Color kCard = art::palette::kCard;
inline constexpr engine::Color kSparkle = art::palette::kGold;

// The share button: three linked dots in the upper part, room for a label below.
engine::SpritePtr shareButton();
// A full-canvas shade that blocks taps to what lies below.
engine::SpritePtr backdrop();
// A light card for a panel's content.
engine::SpritePtr card();
// The frames of a four-pointed sparkle that grows and fades: empty, small, full, small.
std::vector<engine::SpritePtr> sparkleFrames();

}  // namespace scene::share_art
