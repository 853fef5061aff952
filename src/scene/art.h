// The look of the game: one palette, the board's geometry, the sprites that the program draws
// (rounded letter tiles with a bold glyph, the quiet empty tile, panels, cards and flat
// buttons) and the few shape helpers the other art files build on. Geometry is in each
// sprite's unit box, so a sprite scales with the element that shows it. Sprites are built once
// per scene and shared by every element that shows them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/draw_list.h"

namespace scene::art {

namespace palette {
inline constexpr engine::Color kBackground = engine::Color::hex(0xFAF3E8);  // the canvas
inline constexpr engine::Color kBoard = engine::Color::hex(0xCDBFAA);       // behind the cells
inline constexpr engine::Color kEmptyTile = engine::Color::hex(0xE4D8C7);   // a cell with no letter
inline constexpr engine::Color kCellSlot = kEmptyTile;  // under a tile (a letter in flight)
// Dark enough for white (6:1) and the light captions (5:1) on it.
inline constexpr engine::Color kPanel = engine::Color::hex(0x6F5E4E);   // score boxes, notices
inline constexpr engine::Color kButton = engine::Color::hex(0x6F5E4E);  // icon buttons
inline constexpr engine::Color kCard = engine::Color::hex(0xFFFBF4);    // cards over a veil
inline constexpr engine::Color kBackdrop = engine::Color::hex(0x2B2620, 0.78f);  // the veil
// Opaque, so that the red of the item tip reads at 6:1 whatever lies below.
inline constexpr engine::Color kTipPlate = engine::Color::hex(0x2B2620);  // tip line
inline constexpr engine::Color kInk = engine::Color::hex(0x3B342C);       // text on light
// Captions and hints: 4.7:1 on the canvas, 5:1 on a card.
inline constexpr engine::Color kInkSoft = engine::Color::hex(0x766B5E);
// The glyph of a faded preview letter: the ink's look, but a colour of its own, so that the dark
// theme can make it light while the glyphs of real letter tiles keep their dark ink.
inline constexpr engine::Color kPreviewInk = engine::Color::hex(0x3B342D);
inline constexpr engine::Color kInkLight = engine::Color::hex(0xFFFFFF);      // text on dark
inline constexpr engine::Color kCaptionLight = engine::Color::hex(0xF2E8DA);  // captions on dark
inline constexpr engine::Color kAccent = engine::Color::hex(0x009E73);        // the main action
// The video offer's badge: the accent, darker, so that its small caption reads (5:1).
inline constexpr engine::Color kOffer = engine::Color::hex(0x00795A);
inline constexpr engine::Color kHighlight = engine::Color::hex(0x1F6FE0);  // swap selection
inline constexpr engine::Color kGold = engine::Color::hex(0xF2B33D);       // best score, stars
inline constexpr engine::Color kShadow = engine::Color::hex(0x000000, 0.16f);
}  // namespace palette

// The board's geometry in canvas units (origin at the canvas centre, y up): 5 x 5 tiles with
// even gutters, the board centred across the canvas. The tutorial's lesson boards use the same
// numbers, so that a lesson's cells sit exactly where the game's cells will be.
namespace layout {
inline constexpr float kTile = 180;
inline constexpr float kGap = 16;
inline constexpr float kPitch = kTile + kGap;
inline constexpr float kBoardMargin = 18;
inline constexpr float kBoardSize = 5 * kTile + 4 * kGap + 2 * kBoardMargin;
inline constexpr float kBoardY = 100;
// The header row above the board: the share button, then the score and best-score boxes,
// spanning the board's width with the board's gutter between them.
inline constexpr float kHeaderY = 776;
inline constexpr float kHeaderHeight = 152;
// The share button is wide enough for its longest label on one line at a phone's legible size.
inline constexpr float kShareWidth = 300;
inline constexpr float kScoreBoxWidth = (kBoardSize - kShareWidth - 2 * kGap) / 2;
inline constexpr float kShareX = -kBoardSize / 2 + kShareWidth / 2;
inline constexpr float kScoreBoxX = kShareX + kShareWidth / 2 + kGap + kScoreBoxWidth / 2;
inline constexpr float kBestBoxX = kScoreBoxX + kScoreBoxWidth + kGap;
// The space between the board and the item bar, where the tip line sits.
inline constexpr float kTipY = -556;
inline constexpr float kTipPadding = 40;
inline constexpr engine::Vec2 kTipSize{kBoardSize - 2 * kTipPadding, 240};
}  // namespace layout

// The fill of a letter tile, one colour per level 1 ("A") to 7 ("G"). The seven differ in hue
// and in lightness, and stay apart under protanopia, deuteranopia and tritanopia (every pair
// at least 28 CIELAB units apart in each simulation) and from the empty tile; the glyph tells
// the letters apart as well. Other levels give the empty tile's colour.
engine::Color levelColour(int level);
// The glyph colour with the higher contrast on levelColour(level): dark ink or white.
engine::Color glyphColour(int level);
// "A" ... "G" for levels 1 to 7, empty otherwise.
std::string_view letterGlyph(int level);
// `colour` with its red, green and blue scaled by `factor` (below 1 darkens), alpha kept.
engine::Color shade(engine::Color colour, float factor);

// A letter tile: a soft shadow, a darker lip and the face in levelColour with the bold glyph.
engine::SpritePtr letterTile(int level);
// The outline that lets a faded preview letter read: its glyph in dark ink and a soft ring round
// its face, drawn at full strength over the faint tile (see PreviewOutline).
engine::SpritePtr letterOutline(int level);
// The quiet tile of an empty cell.
engine::SpritePtr emptyTile();
// The slot under a cell's tile: looks like an empty cell while a letter is in flight.
engine::SpritePtr cellSlot();
// The panel behind the 25 cells.
engine::SpritePtr boardPanel();
// A flat rounded panel.
engine::SpritePtr panel(engine::Color fill = palette::kPanel);
// A light card with a soft shadow, for panels over the veil.
engine::SpritePtr card();
// A full-canvas veil that dims what lies below.
engine::SpritePtr backdrop();
// The dark plate behind the tip line, for a text box of `textBox` canvas units: it reaches
// `padding` units beyond the box on the left and right, so that wrapped lines keep clear of
// its edges (its parts extend past the unit box there).
engine::SpritePtr tipPlate(engine::Vec2 textBox, float padding);
// A flat button with a soft shadow and an optional centred label.
engine::SpritePtr button(engine::Color fill, std::string_view label = {},
                         engine::Color labelColour = palette::kInkLight);
// The ring shown around a cell that takes part in a swap (drawn behind the tile, larger).
engine::SpritePtr selectionRing();

// The keyboard focus ring for a box of `box` canvas units (the target grown by a margin on each
// side): a dark band with a gold line inside it, drawn over the target's edge. It reads on light
// and dark targets alike and looks nothing like the blue swap selection behind a tile.
engine::SpritePtr focusRing(engine::Vec2 box);

// Shape helpers for the art files: parts in the unit box, and a named sprite of parts.
namespace shapes {
engine::SpritePart roundedRect(engine::Vec2 centre, engine::Vec2 size, float corner,
                               engine::Color colour, float stroke = 0);
engine::SpritePart ellipse(engine::Vec2 centre, engine::Vec2 size, engine::Color colour,
                           float stroke = 0);
engine::SpritePart polygon(std::vector<engine::Vec2> points, engine::Color colour);
// A bar of `width` from `a` to `b`, as a quad.
engine::SpritePart bar(engine::Vec2 a, engine::Vec2 b, float width, engine::Color colour);
// Bold text centred at `centre`, `capHeight` high (the height of a capital letter).
engine::SpritePart glyph(std::string_view text, engine::Vec2 centre, float capHeight,
                         engine::Color colour);
// A rounded face with a soft shadow below it: the look of every tile and button.
void addRaisedFace(std::vector<engine::SpritePart>& parts, engine::Vec2 size, float corner,
                   engine::Color fill);
engine::SpritePtr makeSprite(std::string name, std::vector<engine::SpritePart> parts);
}  // namespace shapes

}  // namespace scene::art
