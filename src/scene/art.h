// The look of the board: the palette and the sprites that the program draws (rounded tiles with
// a bold letter glyph, the quiet empty tile, panels and flat buttons). Geometry is in each
// sprite's unit box, so a sprite scales with the element that shows it.
#pragma once

#include <string_view>

#include "engine/core/math.h"
#include "engine/render/draw_list.h"

namespace scene::art {

namespace palette {
inline constexpr engine::Color kBackground = engine::Color::hex(0xFAF3E8);
inline constexpr engine::Color kBoard = engine::Color::hex(0xCDBFAA);
inline constexpr engine::Color kCellSlot = engine::Color::hex(0xBBAC96);
inline constexpr engine::Color kEmptyTile = engine::Color::hex(0xE6DACA);
inline constexpr engine::Color kPanel = engine::Color::hex(0xBBAC96);
inline constexpr engine::Color kInk = engine::Color::hex(0x3B342C);        // text on light
inline constexpr engine::Color kInkSoft = engine::Color::hex(0x7A6F62);    // labels
inline constexpr engine::Color kInkLight = engine::Color::hex(0xFFFFFF);   // text on dark
inline constexpr engine::Color kHighlight = engine::Color::hex(0x0072B2);  // swap selection
inline constexpr engine::Color kShadow = engine::Color::hex(0x000000, 0.14f);
}  // namespace palette

// The fill of a letter tile, one distinct colour per level 1 ("A") to 7 ("G"), taken from a
// palette that stays distinguishable with the common colour-vision deficiencies; the glyph
// tells the letters apart as well. Other levels give the empty tile's colour.
engine::Color levelColour(int level);
// The glyph colour that reads best on levelColour(level).
engine::Color glyphColour(int level);
// "A" ... "G" for levels 1 to 7, empty otherwise.
std::string_view letterGlyph(int level);

// A letter tile: shadowed rounded tile in levelColour with the bold glyph.
engine::SpritePtr letterTile(int level);
// The quiet tile of an empty cell.
engine::SpritePtr emptyTile();
// The slot under a cell's tile (seen while a letter is in flight).
engine::SpritePtr cellSlot();
// The panel behind the 25 cells.
engine::SpritePtr boardPanel();
// A flat rounded panel.
engine::SpritePtr panel(engine::Color fill = palette::kPanel);
// A flat button with an optional centred label.
engine::SpritePtr button(engine::Color fill, std::string_view label = {},
                         engine::Color labelColour = palette::kInkLight);
// The ring shown around a cell that takes part in a swap.
engine::SpritePtr selectionRing();

}  // namespace scene::art
