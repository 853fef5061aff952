// TeachOver: the finish button on the tutorial's closing panel. One tap ends the tutorial for
// good: the real board and the game's buttons appear, both items start over at level 0 and
// usable, the first real game is dealt, and "teached" 1 is stored so the tutorial never runs
// again.
#pragma once

#include "engine/core/component.h"

namespace engine {
class Element;
}

class TeachOver : public engine::Component {
public:
    engine::Element* buttonClearAD = nullptr;  // the clear-A item's disabled face
    engine::Element* buttonClearAU = nullptr;  // the clear-A item's usable face
    engine::Element* buttonSwapD = nullptr;    // the swap item's disabled face
    engine::Element* buttonSwapU = nullptr;    // the swap item's usable face

    void onclicked();
};
