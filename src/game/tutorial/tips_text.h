// TipsText: marks the tip line under the board (Game::tipText), which the tutorial and the idle
// prompt write. It has no fields and no behaviour of its own.
#pragma once

#include "engine/core/component.h"

class TipsText : public engine::Component {};
