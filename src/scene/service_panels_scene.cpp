#include "scene/service_panels_scene.h"

#include <string>
#include <string_view>

#include "engine/core/element.h"
#include "engine/core/scene.h"
#include "engine/render/draw_list.h"
#include "engine/ui/graphics.h"
#include "engine/ui/pointer.h"
#include "game/screens/service_panels.h"
#include "scene/art.h"
#include "scene/scene_parts.h"
#include "scene/share_art.h"

namespace scene {

namespace {

using engine::Element;

constexpr std::string_view kLeaderboardName = "Leaderboard";
constexpr std::string_view kAchievementsName = "Achievements";

engine::Text& addLine(engine::Scene& scene, Element& parent, std::string name, float y,
                      float fontSize, engine::Color colour, bool bold) {
    Element& line = scene.createElement(std::move(name), &parent);
    line.localPosition = {0, y, 0};
    line.size = {760, fontSize * 2.6f};
    auto& text = line.addComponent<engine::Text>();
    text.fontSize = fontSize;
    text.setColor(colour);
    text.bold = bold;
    text.raycastTarget = false;
    return text;
}

// A panel that covers the whole canvas (so it takes every tap), with a card holding a title,
// a body and a closing hint.
template <class Panel>
void buildPanel(engine::Scene& scene, std::string_view name) {
    Element& panel = scene.createElement(std::string(name));
    panel.size = {engine::kCanvasWidth, engine::kCanvasHeight};
    auto& shade = panel.addComponent<engine::Image>();
    shade.sprite = share_art::backdrop();
    Element& cardElement = scene.createElement("Card", &panel);
    cardElement.localPosition = {0, 100, 0};
    cardElement.size = {860, 900};
    auto& cardImage = cardElement.addComponent<engine::Image>();
    cardImage.sprite = share_art::card();
    cardImage.raycastTarget = false;

    auto& component = panel.addComponent<Panel>();
    component.title = &addLine(scene, cardElement, "Title", 300, 72, art::palette::kInk, true);
    component.body = &addLine(scene, cardElement, "Entry", 40, 56, art::palette::kInk, false);
    component.hint = &addLine(scene, cardElement, "Hint", -330, 36, art::palette::kInkSoft, false);
    panel.addComponent<engine::Button>().onClick.push_back([&component] { component.onclicked(); });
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
    buildPanel<LeaderboardPanel>(parts.scene, kLeaderboardName);
    buildPanel<AchievementsPanel>(parts.scene, kAchievementsName);
}

bool openLeaderboardPanel(engine::Scene& scene) {
    return openPanel<LeaderboardPanel>(scene, kLeaderboardName);
}

bool openAchievementsPanel(engine::Scene& scene) {
    return openPanel<AchievementsPanel>(scene, kAchievementsName);
}

}  // namespace scene
