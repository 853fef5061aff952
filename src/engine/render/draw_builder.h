// Builds the draw list of a scene: every shown image and text, in tree order (an element's own
// graphics, then its children), with canvas-group alpha applied.
#pragma once

#include "engine/render/draw_list.h"

namespace engine {

class Scene;

// Fills `out` anew with the scene's commands, written over the ones it held (their storage,
// texts included, is reused: a frame like the last allocates nothing).
void buildDrawList(const Scene& scene, DrawList& out);

}  // namespace engine
