// Letter images in the board's cells: every cell shows exactly one instance of a letter template
// (Game::numImage, level 0 = the empty-cell image). Merges, swaps, items and spawning all place
// images through these helpers so that the cell's Grid::numImage always names what is shown.
#pragma once

#include "engine/core/element.h"
#include "engine/core/math.h"

class Game;
class Grid;

namespace board {

// Alpha of a preview letter (the next step's letter shown ahead in an empty cell) and of a real
// letter. The game passes 255 for red, green and blue, so the image is drawn untinted.
constexpr float kPreviewAlpha = 0.2f;
constexpr float kRealAlpha = 1.0f;
engine::Color letterColour(float alpha);

// The Grid of cell `cell` (0..24), or null when the scene gave no such cell.
Grid* gridOf(const Game& game, int cell);

// The world x and y of `spot` at depth 1: where letter images, flights, popups and the hand
// pointer go, above the board's cells.
engine::Vec3 atDepthOne(const engine::Element& spot);

// Letting go of the cell's current image (its numImage, which reads as empty afterwards): it
// goes at the end of the frame, kept by the scene for the next image of its letter (put back as
// its template builds it when it is taken), so that placing images costs no allocation once the
// scene has kept a few. An image taken elsewhere (hidden, not a letter) is destroyed.
void letGoOfImage(Game& game, Grid& grid);

// Placing a letter image of `level` (0..7) in `cell`: lets go of the cell's current image, makes
// an instance of template `level` (a kept one, as built, or a new one) the cell's numImage, as a
// child of the cell (local values kept) at the cell's world x and y with z = 1. The template's own
// colour is kept. Returns the new image, or null (and changes nothing) for a level or cell outside
// the board.
engine::Element* placeLetterImage(Game& game, int cell, int level);

// The image that flies from `source` under `flightHolder`, as the cell's
// numImage: the letter image the cell shows, moved over, when it is one of `level` at rest (what
// a new image from the template would be: unscaled, unturned, its pop not playing); otherwise
// that image goes and a new one is made from the template. Moving the shown image costs a
// fraction of making one.
engine::Element& takeForFlight(Game& game, Grid& source, int level, engine::Element* flightHolder);

// Showing a preview letter: placeLetterImage, then the image drawn white at kPreviewAlpha.
// The board array, gridValue and nullGrids are not touched.
engine::Element* showPreview(Game& game, int cell, int level);

// Sets the colour of the image on `image` (the root of a letter instance) to white at `alpha`.
void setLetterAlpha(engine::Element& image, float alpha);

// Writes `level` into cell `cell`'s board entry (0..24), its Grid and the stored state; the image
// shown stays as it is.
void writeCellLevel(Game& game, int cell, int level);

// Empties cell `cell` (0..24) for good: writeCellLevel 0, the empty-cell image, and one more
// empty cell on the board (nullGrids).
void emptyCell(Game& game, int cell);

// The level that the cell's current image shows (its ImageNum::num), 0 without an image.
int shownLevel(const Grid& grid);
int shownLevel(const engine::Element& image);

}  // namespace board
