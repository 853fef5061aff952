// Sprites of the move presentation and the game-over panel: the hand pointer, the panel's
// backdrop, and the icons of the leaderboard and rating buttons, drawn in each element's unit
// box.
#pragma once

#include "engine/render/draw_list.h"

namespace scene::art {

// A hand pointing down with its index finger.
engine::SpritePtr handPointer();
// The dark veil that covers the whole canvas behind the game-over panel.
engine::SpritePtr gameOverBackdrop();
// The leaderboard button: a podium on a round button.
engine::SpritePtr rankButton();
// The rating button: a star on a round button.
engine::SpritePtr rateButton();

}  // namespace scene::art
