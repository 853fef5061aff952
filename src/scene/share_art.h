// The art of the share button, the QR panel and the game service's panels: a flat button with a
// program-drawn share icon, the shade and card of the panels, and the share button's sparkle
// flip-book.
#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/render/draw_list.h"

namespace scene::share_art {

inline constexpr engine::Color kButtonFill = engine::Color::hex(0x8F7A66);
inline constexpr engine::Color kIconInk = engine::Color::hex(0xFFFFFF);
inline constexpr engine::Color kBackdrop = engine::Color::hex(0x3B342C, 0.72f);
inline constexpr engine::Color kCard = engine::Color::hex(0xFAF3E8);
inline constexpr engine::Color kSparkle = engine::Color::hex(0xF0C419);

// The share button: three linked dots in the upper part, room for a label below.
engine::SpritePtr shareButton();
// A full-canvas shade that blocks taps to what lies below.
engine::SpritePtr backdrop();
// A light card for a panel's content.
engine::SpritePtr card();
// The frames of a four-pointed sparkle that grows and fades: empty, small, full, small.
std::vector<engine::SpritePtr> sparkleFrames();

}  // namespace scene::share_art
