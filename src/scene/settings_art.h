// Sprites of the records, the settings panel and the how-to-play panel: the gold ring that
// marks a game's best letter, the gear button, the panel's rows and the small drawn examples
// of the rules, each in its element's unit box.
#pragma once

#include "engine/render/draw_list.h"

namespace scene::art {

// A gold ring around one tile of the game-over panel's row of letters.
engine::SpritePtr bestLetterMark();
// The header's gear button.
engine::SpritePtr gearButton();
// A flat row of the settings panel (its label and value are texts on it).
engine::SpritePtr settingsRow();
// Examples of the how-to-play panel: a row of cells with letters flying into an empty one,
// `count` equal letters making `result` (levels 1..7).
engine::SpritePtr mergeExample(int count, int level, int result);
// A real letter beside a faded preview letter.
engine::SpritePtr previewExample();
// The two items side by side with a cooldown clock.
engine::SpritePtr itemsExample();

}  // namespace scene::art
