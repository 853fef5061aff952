// Sprites of the move presentation and the game-over panel: the hand pointer, the panel's veil,
// card, score pads and letter ladder, and the icons of the leaderboard and rating buttons,
// drawn in each element's unit box.
#pragma once

#include "engine/core/math.h"
#include "engine/render/draw_list.h"

namespace scene::art {

// A white hand pointing down with its index finger; the fingertip is at the box's centre.
engine::SpritePtr handPointer();
// The veil that dims the whole canvas behind the game-over panel.
engine::SpritePtr gameOverBackdrop();
// The pad of the game-over panel's best score: a gold panel (the game draws it at half
// opacity).
engine::SpritePtr bestScorePad();
// The letters "A" to "G" as a row of small tiles, for a box of `boxSize` canvas units.
engine::SpritePtr letterLadder(engine::Vec2 boxSize);
// The two pills behind a score popup: the dark one behind white and the popups' light colours
// (each reads at 5:1 or more on it), the light one behind the black of the 40000 bonus. Opaque,
// so that what drifts below a popup does not change its contrast.
inline constexpr engine::Color kPopupPillDark = engine::Color::hex(0x2B2620);
inline constexpr engine::Color kPopupPillLight = engine::Color::hex(0xFFFBF4);
engine::SpritePtr scorePopupPill(bool light);
// The leaderboard button: a podium on a round button.
engine::SpritePtr rankButton();
// The rating button: a star on a round button.
engine::SpritePtr rateButton();
// The achievements panel's icon: a medal on its ribbon, on a round button.
engine::SpritePtr achievementsIcon();

}  // namespace scene::art
