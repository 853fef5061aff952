#include "scene/scene_builder.h"

#include "engine/core/scene.h"
#include "game/board/game.h"
#include "game/board/grid.h"
#include "game/items/item_clear_a.h"
#include "game/items/item_swap.h"
#include "game/screens/audio_manager.h"
#include "scene/scene_parts.h"
#include "scene/settings_scene.h"

namespace scene {
namespace {

// Start and per-frame order between components (lower first; unlisted types run at 0, in
// creation order). The sound holder is ready before anything plays a cue; the board controller
// loads the board and the cooldown values before the cells and the item controllers copy them.
void setExecutionOrders(engine::Scene& scene) {
    scene.setExecutionOrder<AudioManager>(-100);
    scene.setExecutionOrder<Game>(-50);
    scene.setExecutionOrder<Grid>(-40);
    scene.setExecutionOrder<ItemClearA>(-30);
    scene.setExecutionOrder<ItemSwap>(-30);
}

}  // namespace

void buildScene(engine::Scene& scene, const SceneOptions& options) {
    setExecutionOrders(scene);
    scene.beginBuild();
    SceneParts parts{scene, options};
    parts.canvas = &scene.root();
    buildBoardPart(parts);
    buildPresentationPart(parts);
    buildRecordsPart(parts);
    buildItemsPart(parts);
    buildScreensPart(parts);
    // The game-over panel covers the item bar too: it is drawn (and takes taps) above it.
    if (parts.gameOverPanel) parts.gameOverPanel->setParent(parts.gameOverPanel->parent());
    buildSharePart(parts);
    buildTutorialPart(parts);
    buildSettingsPart(parts);
    buildStoreNotePart(parts);
    buildButtonAnimationPart(parts);
    buildKeyboardPart(parts);
    scene.endBuild();
}

}  // namespace scene
