// Next: the next-step button. A tap skips a move: the faded preview letters become real and new
// preview letters are chosen, as after a merge; it counts as a step for the item countdowns and
// cancels an activated swap item.
#pragma once

#include "engine/core/component.h"

namespace engine {
class Text;
}

namespace CommonCode {
class Tween;
}

class Next : public engine::Component {
public:
    engine::Text* next = nullptr;              // the button's caption
    CommonCode::Tween* _tweenScale = nullptr;  // the press animation
    CommonCode::Tween* startScale = nullptr;   // not used by any behaviour

    void start() override;
    void onclicked();
};
