// Placeholder so that the scene links until the presentation part is written; the presentation
// part replaces this file.
#include "scene/scene_parts.h"

namespace scene {

void buildPresentationPart(SceneParts& /*parts*/) {}

}  // namespace scene
