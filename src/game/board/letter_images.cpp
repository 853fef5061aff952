#include "game/board/letter_images.h"

#include "engine/core/scene.h"
#include "engine/ui/graphics.h"
#include "game/CommonCode/tween.h"
#include "game/board/board_rules.h"
#include "game/board/game.h"
#include "game/board/grid.h"
#include "game/presentation/preview_outline.h"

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

namespace {

// Whether `image` is a letter image of `level` that has not been taken elsewhere.
bool shownLetter(const engine::Element& image, int level) {
    if (image.isDestroyed() || !image.activeSelf()) return false;
    const auto* num = image.getComponent<ImageNum>();
    return num && num->num == level;
}

// Whether `image` looks and behaves as a new instance of letter template `level` would:
// unscaled, unturned, its pop not playing, drawn opaque.
bool restingLetter(const engine::Element& image, int level) {
    if (!shownLetter(image, level)) return false;
    const auto* num = image.getComponent<ImageNum>();
    if (num->_tweenScale && num->_tweenScale->enabled()) return false;
    const auto* picture = image.getComponent<engine::Image>();
    return picture && picture->color().a >= 1 && image.localScale == engine::Vec3{1, 1, 1} &&
           image.localEulerAngles == engine::Vec3{};
}

// Puts back what a letter's life changes and its template builds otherwise: unscaled and
// unturned, its pop stopped, the image in the colour every image starts in, the preview
// outline off (its component turns it on again for a faded letter, as on a new instance).
void asBuilt(engine::Element& image) {
    image.localScale = {1, 1, 1};
    image.localEulerAngles = {};
    if (auto* num = image.getComponent<ImageNum>(); num && num->_tweenScale) {
        num->_tweenScale->setEnabled(false);
    }
    if (auto* picture = image.getComponent<engine::Image>()) picture->setColor(engine::Color{});
    for (const auto& child : image.children()) {
        if (const auto* preview = child->getComponent<PreviewOutline>()) {
            if (preview->outline) preview->outline->setEnabled(false);
        }
    }
}

// A letter image of `level` under `parent`: a kept one when the scene has one, put back as
// built, else a new instance.
engine::Element& newLetterImage(Game& game, int level, engine::Element& parent) {
    bool reused = false;
    engine::Element& image =
        parent.scene().instantiatePooled(game.numImage[level], &parent, &reused);
    if (reused) asBuilt(image);
    return image;
}

}  // namespace

void letGoOfImage(Game& game, Grid& grid) {
    engine::Element* image = grid.numImage.get();
    grid.numImage.reset();
    if (!image) return;
    engine::Scene& scene = image->scene();
    const int level = shownLevel(*image);
    const engine::Template& recipe = game.numImage[level];
    if (recipe && image->name() == recipe.name && shownLetter(*image, level)) {
        scene.recycle(*image, recipe);
    } else {
        scene.destroy(*image);
    }
}

engine::Element* placeLetterImage(Game& game, int cell, int level) {
    if (level < 0 || level > board::kMaxLevel || !game.numImage[level]) return nullptr;
    Grid* grid = gridOf(game, cell);
    if (!grid) return nullptr;
    engine::Element& cellElement = grid->element();
    letGoOfImage(game, *grid);
    engine::Element& image = newLetterImage(game, level, cellElement);
    grid->numImage = image;
    image.setWorldPosition(atDepthOne(cellElement));
    return &image;
}

engine::Element& takeForFlight(Game& game, Grid& source, int level, engine::Element* flightHolder) {
    engine::Element* shown = source.numImage.get();
    if (shown && restingLetter(*shown, level)) {
        shown->setParent(flightHolder);
        return *shown;
    }
    letGoOfImage(game, source);
    engine::Element& parent = flightHolder ? *flightHolder : source.element().scene().root();
    engine::Element& image = newLetterImage(game, level, parent);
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

int shownLevel(const engine::Element& image) {
    if (image.isDestroyed()) return 0;
    const auto* num = image.getComponent<ImageNum>();
    return num ? num->num : 0;
}

int shownLevel(const Grid& grid) {
    const engine::Element* image = grid.numImage.get();
    return image ? shownLevel(*image) : 0;
}

}  // namespace board
