/*
 * Moves a keyboard highlight between cells by where they are on the canvas, not by their index.
 * Cells without a centre are passed over. KeyboardHighlight keeps only the cell's index and is
 * given the current centres on each call, so it first checks that its cell is still shown; if not,
 * it restarts from the cell nearest the middle.
 */
#include "backend/sdl/keyboard_highlight.h"

#include <cmath>
#include <limits>

namespace backend {

namespace {

// The offset split into the part along `direction` and the part across it.
void splitOffset(engine::Vec2 offset, Direction direction, float& along, float& across) {
    switch (direction) {
        case Direction::Left:
            along = -offset.x;
            across = offset.y;
            break;
        case Direction::Right:
            along = offset.x;
            across = offset.y;
            break;
        case Direction::Up:
            along = offset.y;
            across = offset.x;
            break;
        case Direction::Down:
            along = -offset.y;
            across = offset.x;
            break;
    }
    // Only the distance to the side matters, so both sides cost the same.
    across = std::fabs(across);
}

// The range check comes first, so -1 and indexes beyond the current cells are rejected before the
// lookup.
bool isShown(CellCentres centres, int cell) {
    return cell >= 0 && cell < static_cast<int>(centres.size()) && centres[cell].has_value();
}

}  // namespace

int stepFrom(CellCentres centres, int from, Direction direction) {
    if (!isShown(centres, from)) return from;
    // Cells that are not quite in line (a cell in mid-animation) still count as in line.
    constexpr float kInLine = 1.0f;
    int best = from;
    float bestCost = std::numeric_limits<float>::max();
    for (int cell = 0; cell < static_cast<int>(centres.size()); ++cell) {
        if (cell == from || !centres[cell]) continue;
        float along = 0;
        float across = 0;
        splitOffset(*centres[cell] - *centres[from], direction, along, across);
        // Keeps cells ahead and within 45 degrees of the direction. With none left, best is still
        // from and the highlight stays put.
        if (along < kInLine || across > along) continue;
        // Sideways distance counts double: a cell 100 straight ahead costs 100 and beats one 60
        // ahead and 30 aside, at 120. On a tie the lower index wins.
        const float cost = along + 2 * across;
        if (cost < bestCost) {
            bestCost = cost;
            best = cell;
        }
    }
    return best;
}

int middleCell(CellCentres centres) {
    engine::Vec2 sum{0, 0};
    int count = 0;
    for (const auto& centre : centres) {
        if (!centre) continue;
        sum = sum + *centre;
        ++count;
    }
    if (count == 0) return -1;
    // The average of the shown centres may fall between cells, so the loop below picks the closest
    // one.
    const engine::Vec2 middle = sum * (1.0f / static_cast<float>(count));
    int best = -1;
    float bestDistance = std::numeric_limits<float>::max();
    for (int cell = 0; cell < static_cast<int>(centres.size()); ++cell) {
        if (!centres[cell]) continue;
        const engine::Vec2 offset = *centres[cell] - middle;
        const float distance = std::hypot(offset.x, offset.y);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = cell;
        }
    }
    return best;
}

void KeyboardHighlight::show(CellCentres centres) {
    if (!isShown(centres, cell_)) cell_ = middleCell(centres);
}

void KeyboardHighlight::move(Direction direction, CellCentres centres) {
    // With no shown cell to start from, the first key press only places the highlight and its
    // direction is not used.
    if (!isShown(centres, cell_)) {
        show(centres);
        return;
    }
    cell_ = stepFrom(centres, cell_, direction);
}

}  // namespace backend
