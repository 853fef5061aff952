// The game service's screens as panels of the scene ("Leaderboard" and "Achievements", direct
// children of the scene root, hidden until opened), and the calls that open them, which the
// program hands to the local game service as its show hooks.
#pragma once

namespace engine {
class Scene;
}

namespace scene {

struct SceneParts;

// Builds both panels, hidden.
void buildServicePanels(SceneParts& parts);

// Open the panel on top of everything; false when the scene has no such panel.
bool openLeaderboardPanel(engine::Scene& scene);
bool openAchievementsPanel(engine::Scene& scene);

}  // namespace scene
