// Playing with the keyboard: the arrow keys move a highlight over the board's cells, found by
// their positions on the canvas (the window knows nothing of how the game numbers them).
#pragma once

#include <optional>
#include <span>

#include "engine/core/math.h"

namespace backend {

enum class Direction { Left, Right, Up, Down };

// The canvas centre of each cell, by index; nullopt for a cell that is not shown.
using CellCentres = std::span<const std::optional<engine::Vec2>>;

// The cell one step from `from` towards `direction` (canvas y points up): the nearest cell
// inside a 45-degree cone that way, preferring cells in line. `from` itself when there is none,
// so the highlight stops at the board's edge.
int stepFrom(CellCentres centres, int from, Direction direction);

// The shown cell nearest the middle of all shown cells; -1 when none is shown.
int middleCell(CellCentres centres);

class KeyboardHighlight {
public:
    // The highlighted cell, or -1 while the highlight is hidden.
    int cell() const { return cell_; }
    bool shown() const { return cell_ >= 0; }

    // The first press shows the highlight on the middle cell; later ones step.
    void move(Direction direction, CellCentres centres);
    // Shows the highlight where it would appear, without moving it.
    void show(CellCentres centres);
    // Hidden again, e.g. when the mouse is used.
    void hide() { cell_ = -1; }

private:
    int cell_ = -1;
};

}  // namespace backend
