// The how-to-play panel: merging with two, three and four letters, the faded preview letters,
// both items and their cooldowns, and the next step, each with a small drawn example. It
// covers the canvas above the settings panel; a tap anywhere closes it and leaves the game as
// it was.
#include <string>
#include <utility>

#include "engine/core/element.h"
#include "engine/core/scene.h"
#include "engine/ui/graphics.h"
#include "game/screens/settings_panel.h"
#include "scene/art.h"
#include "scene/element_builders.h"
#include "scene/settings_art.h"
#include "scene/settings_scene.h"

namespace scene {
namespace {

using engine::Element;
using engine::Vec2;
using texts::TextId;

constexpr Vec2 kCardSize{960, 1780};
constexpr float kTextWidth = 860;
constexpr Vec2 kExampleSize{560, 160};

// A wrapped paragraph of the card at height `y`, in the player's language from the start step.
void addParagraph(engine::Scene& scene, Element& card, SettingsPanel& settings, const char* name,
                  float y, float height, TextId id, float fontSize = 36) {
    Element& box = createAt(scene, name, &card, {0, y, 0}, {kTextWidth, height});
    engine::Text& text = addText(box, sceneText(scene, id), fontSize, art::palette::kInk);
    settings.labels.emplace_back(&text, id);
}

void addExample(engine::Scene& scene, Element& card, const char* name, float y,
                engine::SpritePtr sprite) {
    addImage(createAt(scene, name, &card, {0, y, 0}, kExampleSize), std::move(sprite));
}

}  // namespace

void buildHelpPanel(engine::Scene& scene, SettingsPanel& settings) {
    Element& panel = scene.createElement("HelpPanel");
    panel.size = kCanvasSize;
    addImage(panel, art::backdrop(), /*takesTaps=*/true);
    addTap(panel, [&settings] { settings.closeHelp(); });
    // The card takes no taps, so a tap on it closes the panel too.
    Element& card = createAt(scene, "Card", &panel, {0, 0, 0}, kCardSize);
    addImage(card, art::card());

    addParagraph(scene, card, settings, "Title", 810, 96, TextId::HelpRow, 60);
    addParagraph(scene, card, settings, "Merge", 660, 180, TextId::HelpMerge);
    addExample(scene, card, "MergeTwo", 480, art::mergeExample(2, 1, 2));
    addExample(scene, card, "MergeThree", 310, art::mergeExample(3, 1, 2));
    addExample(scene, card, "MergeFour", 140, art::mergeExample(4, 1, 3));
    addExample(scene, card, "Preview", -10, art::previewExample());
    addParagraph(scene, card, settings, "PreviewText", -110, 100, TextId::HelpPreview);
    addExample(scene, card, "Items", -240, art::itemsExample());
    addParagraph(scene, card, settings, "ItemsText", -400, 180, TextId::HelpItems);
    addParagraph(scene, card, settings, "NextText", -580, 120, TextId::HelpNext);
    addParagraph(scene, card, settings, "Hint", -790, 60, TextId::CloseHint);
    panel.setActive(false);
    settings.helpPanel = &panel;
}

}  // namespace scene
