// Grid: one board cell. It knows its row and column, mirrors its letter level, owns the
// cell's letter image and swap highlight, and handles taps on the cell.
#pragma once

#include "engine/core/component.h"
#include "engine/core/element.h"
#include "game/board/board_constants.h"

namespace CommonCode {
class Tween;
}

class Grid : public engine::Component {
public:
    int 坐标行 = 0;  // row, 0..4
    int 坐标列 = 0;  // column, 0..4
    int gridValue = 0;
    CommonCode::Tween* _tweenScale = nullptr;
    engine::ElementRef numImage;  // the letter image shown in the cell
    engine::ElementRef flyA;      // the stray-A image made here when "A" letters are cleared
    float time = 0;
    engine::Element* back = nullptr;  // highlight shown while the cell takes part in a swap

    int index() const { return 坐标行 * board::kBoardSide + 坐标列; }

    void start() override;
    // The tap handler wired to the cell's button.
    void onclicked();
    // Merge resolution for this cell (called by onclicked for an empty cell).
    void Merge();
};

// ImageNum: carried by every letter image template; `num` is the template's level.
class ImageNum : public engine::Component {
public:
    int num = 0;
    CommonCode::Tween* _tweenScale = nullptr;  // the letter's pop, replayed when a merge lands
};
