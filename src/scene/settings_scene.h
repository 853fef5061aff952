// The settings and records parts of the scene (records_scene.cpp, settings_scene.cpp,
// help_scene.cpp).
#pragma once

class SettingsPanel;

namespace engine {
class Scene;
}

namespace scene {

struct SceneParts;

// The records on the game-over panel; needs the presentation part.
void buildRecordsPart(SceneParts& parts);
// The gear, the settings panel and the how-to-play panel; needs the items part's "Buttons" and
// runs after the other panels are built.
void buildSettingsPart(SceneParts& parts);
// The how-to-play panel, opened and closed by `settings` (help_scene.cpp).
void buildHelpPanel(engine::Scene& scene, SettingsPanel& settings);

}  // namespace scene
