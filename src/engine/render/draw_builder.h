// Builds the draw list of a scene: every shown image and text, in tree order (an element's own
// graphics, then its children), with canvas-group alpha applied.
#pragma once

#include "engine/render/draw_list.h"

namespace engine {

class Scene;

// Clears `out` and fills it; reuses its capacity.
void buildDrawList(const Scene& scene, DrawList& out);

}  // namespace engine
