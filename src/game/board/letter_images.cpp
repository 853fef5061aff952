/*
 * Keeps what a cell shows apart from what it counts as: placeLetterImage and showPreview swap the
 * picture, writeCellLevel changes the numbers, and emptyCell does both. takeForFlight moves a
 * cell's picture under another parent while the cell still refers to it.
 */
#include "game/board/letter_images.h"

#include "engine/core/scene.h"
#include "engine/ui/graphics.h"
#include "game/CommonCode/tween.h"
#include "game/board/board_rules.h"
#include "game/board/game.h"
#include "game/board/grid.h"

namespace board {

engine::Color letterColour(float alpha) {
    return {255, 255, 255, alpha};
}

Grid* gridOf(const Game& game, int cell) {
    if (cell < 0 || cell >= board::kBoardCells || !game.grid[cell]) return nullptr;
    return game.grid[cell]->getComponent<Grid>();
}

engine::Vec3 atDepthOne(const engine::Element& spot) {
    const engine::Vec3 at = spot.worldPosition();
    return {at.x, at.y, 1};
}

engine::Element* placeLetterImage(Game& game, int cell, int level) {
    if (level < 0 || level > board::kMaxLevel || !game.numImage[level]) return nullptr;
    Grid* grid = gridOf(game, cell);
    if (!grid) return nullptr;
    engine::Element& cellElement = grid->element();
    engine::Scene& scene = cellElement.scene();
    // Destroyed while numImage still names it; once that link is overwritten, the old image can no
    // longer be reached from the cell.
    scene.destroy(grid->numImage);
    engine::Element& image = scene.instantiate(game.numImage[level], &cellElement);
    grid->numImage = image;
    image.setWorldPosition(atDepthOne(cellElement));
    return &image;
}

namespace {

// Whether `image` looks and behaves as a new instance of letter template `level` would.
bool restingLetter(const engine::Element& image, int level) {
    if (image.isDestroyed() || !image.activeSelf()) return false;
    const auto* num = image.getComponent<ImageNum>();
    if (!num || num->num != level || (num->_tweenScale && num->_tweenScale->enabled())) {
        return false;
    }
    const auto* picture = image.getComponent<engine::Image>();
    // A preview fails here, as its alpha of 0.2 is below 1, so a flight gets a fresh image instead
    // of a faded one.
    return picture && picture->color().a >= 1 && image.localScale == engine::Vec3{1, 1, 1} &&
           image.localEulerAngles == engine::Vec3{};
}

}  // namespace

engine::Element& takeForFlight(Game& game, Grid& source, int level, engine::Element* flightHolder) {
    engine::Element* shown = source.numImage.get();
    if (shown && restingLetter(*shown, level)) {
        // numImage is left as it is, so on both paths the cell ends up referring to the image in
        // flight.
        shown->setParent(flightHolder);
        return *shown;
    }
    engine::Scene& scene = source.element().scene();
    scene.destroy(source.numImage);
    engine::Element& image = scene.instantiate(game.numImage[level], flightHolder);
    source.numImage = image;
    return image;
}

engine::Element* showPreview(Game& game, int cell, int level) {
    engine::Element* image = placeLetterImage(game, cell, level);
    if (image) setLetterAlpha(*image, kPreviewAlpha);
    return image;
}

void setLetterAlpha(engine::Element& image, float alpha) {
    if (auto* picture = image.getComponent<engine::Image>()) picture->setColor(letterColour(alpha));
}

void writeCellLevel(Game& game, int cell, int level) {
    // The array is indexed unchecked, so the cell must be 0..24; without a Grid the array and the
    // store are still written.
    game.gridAll[cell] = level;
    if (Grid* grid = gridOf(game, cell)) grid->gridValue = level;
    game.store(cellKey(cell), level);
}

void emptyCell(Game& game, int cell) {
    writeCellLevel(game, cell, 0);
    placeLetterImage(game, cell, 0);
    // Counts on each call, so emptying a cell that is already empty would make nullGrids too high.
    ++game.nullGrids;
}

// Follows the picture, not the board: a preview gives its own level although gridAll holds 0 for
// its cell.
int shownLevel(const Grid& grid) {
    const engine::Element* image = grid.numImage.get();
    if (!image || image->isDestroyed()) return 0;
    const auto* num = image->getComponent<ImageNum>();
    return num ? num->num : 0;
}

}  // namespace board
