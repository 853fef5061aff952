// The fade and slide of the animated game-over buttons, shared by RankAni and RateAni.
#pragma once

#include "engine/core/math.h"

namespace engine {
class Element;
}

namespace CommonCode {
class Tween;
}

// Once the game-over panel is shown: fades the button in the first time (`came` records it for
// this game over) and holds it at `place` while 1 <= overTime < 2.
void slideGameOverButton(const engine::Element* gameOverPanel, bool& came, CommonCode::Tween* fade,
                         engine::Element* button, engine::Vec3 place);
// When slideGameOverButton next changes anything: every frame from the panel's showing until
// overTime reaches 2, then no more.
float secondsUntilSlideChange(const engine::Element* gameOverPanel, bool came);
