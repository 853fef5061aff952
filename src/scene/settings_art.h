// Sprites of the records, the settings panel and the how-to-play panel: the gold ring that
// marks a game's best letter, the gear button, the panel's rows and the small drawn examples
// of the rules, each in its element's unit box.
#pragma once

#include <memory>

#include "engine/render/colour_scheme.h"
#include "engine/render/draw_list.h"

namespace scene::art {

// The dark theme's colours: the canvas, the board, the tiles, panels and cards dark; the ink
// of texts light. Letter tiles and the accent colours stay as they are.
namespace palette {
inline constexpr engine::Color kDarkBackground = engine::Color::hex(0x1C1A17);
inline constexpr engine::Color kDarkBoard = engine::Color::hex(0x3A342D);
inline constexpr engine::Color kDarkEmptyTile = engine::Color::hex(0x4A433B);
inline constexpr engine::Color kDarkPanel = engine::Color::hex(0x5C4E42);
inline constexpr engine::Color kDarkCard = engine::Color::hex(0x2A2622);
inline constexpr engine::Color kDarkGold = engine::Color::hex(0xA0741F);  // light ink reads on it
inline constexpr engine::Color kDarkInk = engine::Color::hex(0xEDE4D8);
inline constexpr engine::Color kDarkInkSoft = engine::Color::hex(0xB5A999);
}  // namespace palette

// The dark theme as a colour scheme over the scene's light colours.
std::shared_ptr<const engine::ColourScheme> darkColours();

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
