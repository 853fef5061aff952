// Sprites of the tutorial: the panel behind a cross-shaped lesson board, the rule strip of the
// four-letter lesson, the closing panel's letter parade and the finish button, drawn in each
// element's unit box.
#pragma once

#include "engine/core/math.h"
#include "engine/render/draw_list.h"

namespace scene::art {

// A board panel in the shape of a plus: a bar across and a bar down, each a third of the box.
engine::SpritePtr plusPanel();
// "A A A A -> C": four "A" tiles, an arrow and a "C" tile in a row, for a box of `boxSize`
// canvas units (the tiles stay square).
engine::SpritePtr fourToCRule(engine::Vec2 boxSize);
// The letters "A" to "G" as a row of small tiles, for a box of `boxSize` canvas units.
engine::SpritePtr letterParade(engine::Vec2 boxSize);
// The tutorial's progress: `count` dots in a row, the first `done` of them filled, for a box of
// `boxSize` canvas units.
engine::SpritePtr progressDots(int count, int done, engine::Vec2 boxSize);
// The finish button: a flat green button with a "play" triangle, for a box of `boxSize`.
engine::SpritePtr playButton(engine::Vec2 boxSize);

}  // namespace scene::art
