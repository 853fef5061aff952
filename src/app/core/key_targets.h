// What the window's keyboard can tap, found in the scene: the 25 board cells (Board/Cell0 ...
// Board/Cell24) and the next-step button (Buttons/Next), as canvas boxes.
#pragma once

#include "backend/sdl/window_backend.h"
#include "engine/core/scene.h"

namespace app {

// The targets read the scene each time they are asked, so moved or hidden elements are seen
// at once; `scene` must outlive them.
backend::KeyTargets keyTargetsFor(engine::Scene& scene);

}  // namespace app
