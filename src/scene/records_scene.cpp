// The records on the game-over panel: the gold mark over this game's best letter on the row of
// letters, "New best!" between the best score and the row, and the records line below the
// row. Needs the presentation part's game-over panel.
#include <string>

#include "engine/core/element.h"
#include "engine/core/scene.h"
#include "engine/ui/graphics.h"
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
// Card-local places of the labels: "New best!" above the row, the records line below it.
constexpr engine::Vec3 kNewBestAt{0, -62, 0};
constexpr engine::Vec3 kSummaryAt{0, -222, 0};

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

void placeLabels(engine::Scene& scene, Element& card, Records& records) {
    Element& newBest = createAt(scene, "NewBest", &card, kNewBestAt, {800, 60});
    auto& newBestText = addText(newBest, sceneText(scene, texts::TextId::NewBest), 46,
                                art::palette::kInk, /*bold=*/true);
    newBestText.wrap = false;
    newBest.setActive(false);
    records.newBest = &newBest;
    Element& summary = createAt(scene, "Records", &card, kSummaryAt, {800, 48});
    auto& summaryText = addText(summary, "", 32, art::palette::kInkSoft, /*bold=*/true);
    summaryText.wrap = false;
    records.summary = &summaryText;
}

}  // namespace

void buildRecordsPart(SceneParts& parts) {
    if (!parts.gameOverPanel) return;
    Element* ladder = ladderOf(*parts.gameOverPanel);
    if (!ladder) return;
    // The records follow every game, so they sit on an element that is always shown.
    Element& holder = createAt(parts.scene, "Records", parts.canvas, {0, 0, 0}, {0, 0});
    auto& records = holder.addComponent<Records>();
    records.gameOverPanel = parts.gameOverPanel;
    placeMark(parts.scene, *ladder, records);
    placeLabels(parts.scene, *ladder->parent(), records);
}

}  // namespace scene
