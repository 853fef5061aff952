#include "scene/service_panels_scene.h"

#include <string>
#include <string_view>

#include "engine/core/element.h"
#include "engine/core/scene.h"
#include "engine/render/draw_list.h"
#include "engine/ui/pointer.h"
#include "game/screens/service_panels.h"
#include "scene/art.h"
#include "scene/element_builders.h"
#include "scene/presentation_art.h"
#include "scene/scene_parts.h"

namespace scene {

namespace {

using engine::Element;

constexpr std::string_view kLeaderboardName = "Leaderboard";
constexpr std::string_view kAchievementsName = "Achievements";

// The card and its contents from the top: the service's icon, the title, the entry on a
// quiet row, and the closing hint near the bottom edge (card-relative y).
constexpr engine::Vec3 kCardAt{0, 100, 0};
constexpr engine::Vec2 kCardSize{840, 800};
constexpr float kIconY = 272;
constexpr engine::Vec2 kIconSize{152, 152};
constexpr float kTitleY = 144;
constexpr float kEntryY = -32;
constexpr engine::Vec2 kEntryRowSize{720, 128};
constexpr float kHintY = -312;
constexpr float kLineWidth = 760;

// A line of the card, centred across it at height `y`.
Element& cardLine(engine::Scene& scene, Element& card, std::string name, float y,
                  engine::Vec2 size) {
    return createAt(scene, std::move(name), &card, {0, y, 0}, size);
}

// A panel that covers the whole canvas (so it takes every tap), with a card holding the
// service's icon, a title, the entry and a closing hint.
template <class Panel>
void buildPanel(engine::Scene& scene, std::string_view name, engine::SpritePtr icon) {
    Element& panel = scene.createElement(std::string(name));
    panel.size = kCanvasSize;
    addImage(panel, art::backdrop(), /*takesTaps=*/true);
    Element& card = createAt(scene, "Card", &panel, kCardAt, kCardSize);
    addImage(card, art::card());
    addImage(cardLine(scene, card, "Icon", kIconY, kIconSize), std::move(icon));

    auto& component = panel.addComponent<Panel>();
    component.title = &addText(cardLine(scene, card, "Title", kTitleY, {kLineWidth, 96}), "", 64,
                               art::palette::kInk, true);
    Element& entry = cardLine(scene, card, "Entry", kEntryY, kEntryRowSize);
    addImage(entry, art::panel(art::palette::kEmptyTile));
    component.body = &addText(entry, "", 48, art::palette::kInk, true);
    component.hint = &addText(cardLine(scene, card, "Hint", kHintY, {kLineWidth, 60}), "", 36,
                              art::palette::kInkSoft, false);
    addTap(panel, [&component] { component.onclicked(); });
    panel.setActive(false);
}

template <class Panel>
bool openPanel(engine::Scene& scene, std::string_view name) {
    Element* panel = scene.root().child(name);
    Panel* component = panel ? panel->getComponent<Panel>() : nullptr;
    if (!component) return false;
    component->open();
    return true;
}

}  // namespace

void buildServicePanels(SceneParts& parts) {
    buildPanel<LeaderboardPanel>(parts.scene, kLeaderboardName, art::rankButton());
    buildPanel<AchievementsPanel>(parts.scene, kAchievementsName, art::achievementsIcon());
}

bool openLeaderboardPanel(engine::Scene& scene) {
    return openPanel<LeaderboardPanel>(scene, kLeaderboardName);
}

bool openAchievementsPanel(engine::Scene& scene) {
    return openPanel<AchievementsPanel>(scene, kAchievementsName);
}

}  // namespace scene
