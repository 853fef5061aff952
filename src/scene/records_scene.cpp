// The records on the game-over panel: the gold mark over this game's best letter on the row of
// letters, "New best!" below the best score and the records line above the row. Needs the
// presentation part's game-over panel.
#include <string>

#include "engine/core/element.h"
#include "engine/core/scene.h"
#include "engine/ui/graphics.h"
#include "game/board/game.h"
#include "game/records/records.h"
#include "scene/art.h"
#include "scene/element_builders.h"
#include "scene/scene_parts.h"
#include "scene/settings_art.h"
#include "scene/settings_scene.h"

namespace scene {
namespace {

using engine::Element;

// The row of letters is drawn by art::letterLadder: seven tiles of 0.9 x its height, spread
// evenly across its width (see presentation_art.cpp).
constexpr float kTileShare = 0.9f;
constexpr float kMarkMargin = 18;
constexpr engine::Vec2 kNewBestSize{800, 60};
constexpr engine::Vec2 kSummarySize{800, 48};

float top(const Element& element) {
    return element.worldPosition().y + element.size.y / 2;
}
float bottom(const Element& element) {
    return element.worldPosition().y - element.size.y / 2;
}

// The card-local place halfway between two canvas heights.
engine::Vec3 between(const Element& card, float upper, float lower) {
    return {0, (upper + lower) / 2 - card.worldPosition().y, 0};
}

Element* ladderOf(Element& gameOverPanel) {
    Element* backdrop = gameOverPanel.child("Backdrop");
    Element* card = backdrop ? backdrop->child("Card") : nullptr;
    return card ? card->child("Ladder") : nullptr;
}

void placeMark(engine::Scene& scene, Element& ladder, Records& records) {
    const float side = ladder.size.y * kTileShare;
    records.ladderStep = (ladder.size.x - side) / 6;
    records.ladderFirstX = -3 * records.ladderStep;
    Element& mark =
        createAt(scene, "BestMark", &ladder, {0, 0, 0}, {side + kMarkMargin, side + kMarkMargin});
    addImage(mark, art::bestLetterMark());
    mark.setActive(false);
    records.bestMark = &mark;
}

// "New best!" between the best score and the restart, the records line between the restart and
// the row of letters.
void placeLabels(engine::Scene& scene, Element& card, const Element& ladder, const Game& game,
                 Records& records) {
    const Element& best = *game.bestScorePanel;
    const Element& restart = *game.buttonRestart;
    Element& newBest =
        createAt(scene, "NewBest", &card, between(card, bottom(best), top(restart)), kNewBestSize);
    auto& newBestText = addText(newBest, sceneText(scene, texts::TextId::NewBest), 46,
                                art::palette::kInk, /*bold=*/true);
    newBestText.wrap = false;
    newBest.setActive(false);
    records.newBest = &newBest;
    Element& summary = createAt(scene, "Records", &card,
                                between(card, bottom(restart), top(ladder)), kSummarySize);
    auto& summaryText = addText(summary, "", 36, art::palette::kInkSoft, /*bold=*/true);
    summaryText.wrap = false;
    records.summary = &summaryText;
}

}  // namespace

void buildRecordsPart(SceneParts& parts) {
    if (!parts.gameOverPanel || !parts.game) return;
    Element* ladder = ladderOf(*parts.gameOverPanel);
    const Game& game = *parts.game;
    if (!ladder || !game.bestScorePanel || !game.buttonRestart) return;
    // The records follow every game, so they sit on an element that is always shown.
    Element& holder = createAt(parts.scene, "Records", parts.canvas, {0, 0, 0}, {0, 0});
    auto& records = holder.addComponent<Records>();
    records.gameOverPanel = parts.gameOverPanel;
    placeMark(parts.scene, *ladder, records);
    placeLabels(parts.scene, *ladder->parent(), *ladder, game, records);
}

}  // namespace scene
