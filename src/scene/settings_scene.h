// The settings and records parts of the scene (records_scene.cpp, settings_scene.cpp).
#pragma once

namespace scene {

struct SceneParts;

// The records on the game-over panel; needs the presentation part.
void buildRecordsPart(SceneParts& parts);

}  // namespace scene
