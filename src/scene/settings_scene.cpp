// The settings part of the scene: the header's gear button (Buttons/Settings), the settings
// panel with its rows and close button, and the how-to-play panel with its drawn examples.
// The panels are direct children of the scene root built after the other panels, so they are
// drawn, and take taps, above everything else; each covers the canvas with its veil.
#include <string>
#include <utility>

#include "engine/core/element.h"
#include "engine/core/scene.h"
#include "engine/platform/device.h"
#include "engine/ui/focus.h"
#include "engine/ui/graphics.h"
#include "engine/ui/pointer.h"
#include "game/board/stored_keys.h"
#include "game/screens/settings_panel.h"
#include "scene/art.h"
#include "scene/element_builders.h"
#include "scene/scene_parts.h"
#include "scene/settings_art.h"
#include "scene/settings_scene.h"

namespace scene {
namespace {

using engine::Element;
using engine::Vec2;
using engine::Vec3;
using texts::TextId;

// The gear sits at the top right corner, above the best-score box.
constexpr Vec3 kGearAt{art::layout::kBoardSize / 2 - 48, 906, 0};
constexpr Vec2 kGearSize{92, 92};
// A thumb's width on a phone: the gear takes taps well beyond its small picture.
constexpr Vec2 kGearHitSize{144, 144};
// The settings card and its rows from the top (canvas y; the panel sits at the centre).
constexpr Vec3 kCardAt{0, 40, 0};
constexpr Vec2 kCardSize{880, 1240};
constexpr float kTitleY = 560;
// Each row takes taps over its whole pitch, a thumb's height, so the rows' hit areas meet
// without overlapping while their pictures keep a gap between them.
constexpr float kFirstRowY = 410;
constexpr float kRowPitch = 150;
constexpr Vec2 kRowSize{760, 124};
constexpr Vec2 kRowHitSize{kRowSize.x, kRowPitch};
constexpr float kRecordsY = -300;
constexpr Vec3 kCloseAt{0, -450, 0};
constexpr Vec2 kCloseSize{400, 144};

engine::Text& addLine(Element& element, std::string text, float fontSize, engine::Color colour,
                      engine::TextAlign align = engine::TextAlign::Center) {
    engine::Text& label = addText(element, std::move(text), fontSize, colour, /*bold=*/true);
    label.wrap = false;
    label.align = align;
    return label;
}

// A row: a flat button with its caption on the left and (optionally) its value on the right.
struct Row {
    Element* element;
    engine::Text* value;
};

Row addRow(engine::Scene& scene, Element& panel, const char* name, int index, TextId caption,
           SettingsPanel& settings, bool hasValue) {
    Element& row = createAt(scene, name, &panel, {0, kFirstRowY - index * kRowPitch, 0}, kRowSize);
    addImage(row, art::settingsRow(), /*takesTaps=*/true).minHitSize = kRowHitSize;
    Element& label = createAt(scene, "Caption", &row, {-120, 4, 0}, {480, kRowSize.y});
    settings.labels.emplace_back(
        &addLine(label, sceneText(scene, caption), 44, art::palette::kInk, engine::TextAlign::Left),
        caption);
    engine::Text* value = nullptr;
    if (hasValue) {
        Element& valueBox = createAt(scene, "Value", &row, {230, 4, 0}, {260, kRowSize.y});
        value = &addLine(valueBox, "", 44, art::palette::kInk, engine::TextAlign::Right);
    }
    return {&row, value};
}

void buildRows(engine::Scene& scene, Element& panel, SettingsPanel& settings) {
    Row sound = addRow(scene, panel, "Sound", 0, TextId::SoundRow, settings, true);
    settings.soundValue = sound.value;
    addTap(*sound.element, [&settings] { settings.switchSound(); });
    Row theme = addRow(scene, panel, "Theme", 1, TextId::ThemeRow, settings, true);
    settings.themeValue = theme.value;
    addTap(*theme.element, [&settings] { settings.nextTheme(); });
    Row motion = addRow(scene, panel, "Motion", 2, TextId::MotionRow, settings, true);
    settings.motionValue = motion.value;
    addTap(*motion.element, [&settings] { settings.switchMotion(); });
    Row help = addRow(scene, panel, "Help", 3, TextId::HelpRow, settings, false);
    addTap(*help.element, [&settings] { settings.openHelp(); });
    Row full = addRow(scene, panel, "FullScreen", 4, TextId::FullScreenRow, settings, true);
    settings.fullScreenValue = full.value;
    addTap(*full.element, [&settings] { settings.switchFullScreen(); });
}

void buildSettingsPanel(engine::Scene& scene, SettingsPanel& settings) {
    Element& panel = scene.createElement("SettingsPanel");
    panel.size = kCanvasSize;
    // The veil takes every tap that misses the card: a tap outside closes the panel.
    addImage(panel, art::backdrop(), /*takesTaps=*/true);
    addTap(panel, [&settings] { settings.close(); });
    Element& card = createAt(scene, "Card", &panel, kCardAt, kCardSize);
    // A tap on the card, between the rows, keeps the panel open.
    addImage(card, art::card(), /*takesTaps=*/true);
    card.addComponent<engine::Button>();
    Element& title = createAt(scene, "Title", &panel, {0, kTitleY, 0}, {760, 96});
    settings.labels.emplace_back(
        &addLine(title, sceneText(scene, TextId::SettingsTitle), 64, art::palette::kInk),
        TextId::SettingsTitle);
    buildRows(scene, panel, settings);
    Element& records = createAt(scene, "Records", &panel, {0, kRecordsY, 0}, {760, 56});
    settings.records = &addLine(records, "", 36, art::palette::kInkSoft);
    Element& close = createAt(scene, "Close", &panel, kCloseAt, kCloseSize);
    addImage(close, art::button(art::palette::kAccent), /*takesTaps=*/true);
    Element& caption = createAt(scene, "Caption", &close, {0, 4, 0}, kCloseSize);
    settings.labels.emplace_back(
        &addLine(caption, sceneText(scene, TextId::CloseButton), 56, art::palette::kInkLight),
        TextId::CloseButton);
    addTap(close, [&settings] { settings.close(); });
    panel.setActive(false);
    settings.panel = &panel;
}

// Without the full-screen row (the last one) the records, the close button and the card's
// lower edge move up by one row, so that no gap is left where it was.
void wireFullScreenRow(Element& panel, SettingsPanel& settings) {
    settings.layOutFullScreenRow = [&panel](bool offered) {
        const float lift = offered ? 0 : kRowPitch;
        engine::setShown(panel.child("FullScreen"), offered);
        if (Element* records = panel.child("Records")) records->localPosition.y = kRecordsY + lift;
        if (Element* close = panel.child("Close")) close->localPosition.y = kCloseAt.y + lift;
        if (Element* card = panel.child("Card")) {
            card->size.y = kCardSize.y - lift;
            card->localPosition.y = kCardAt.y + lift / 2;
        }
    };
}

// The scene's side of the settings: the palettes and the calm motion.
void wireEffects(engine::Scene& scene, SettingsPanel& settings) {
    settings.applyTheme = [&scene, dark = art::darkColours()](std::int32_t theme) {
        const bool systemDark = scene.device().colourPreference() == engine::ColourPreference::Dark;
        const bool useDark =
            theme == stored_keys::kThemeDark || (theme == stored_keys::kThemeSystem && systemDark);
        scene.setColourScheme(useDark ? dark : nullptr);
    };
    settings.applyMotion = [&scene](bool calm) { scene.setReducedMotion(calm); };
}

void markButton(Element* element) {
    if (element) componentOf<engine::Focusable>(*element).kind = engine::Focusable::Kind::Button;
}

// The keyboard: the gear is a button of play; each panel keeps focus to its own buttons while
// it shows, and Escape closes it (the how-to-play panel by a tap on itself).
void markForKeyboard(engine::Scene& scene, SettingsPanel& settings) {
    markButton(scene.find("Buttons/Settings"));
    auto& settingsScope = componentOf<engine::FocusScope>(*settings.panel);
    for (const char* row : {"Sound", "Theme", "Motion", "Help", "FullScreen", "Close"})
        markButton(settings.panel->child(row));
    settingsScope.preferred = settings.panel->child("Sound");
    settingsScope.shortcuts.push_back({engine::Key::Escape, settings.panel->child("Close")});
    auto& helpScope = componentOf<engine::FocusScope>(*settings.helpPanel);
    markButton(settings.helpPanel->child("Card"));
    helpScope.shortcuts.push_back({engine::Key::Escape, settings.helpPanel});
}

}  // namespace

void buildSettingsPart(SceneParts& parts) {
    engine::Scene& scene = parts.scene;
    // The settings live on an element that is always shown: their start step puts the stored
    // theme and motion in force.
    Element& holder = createAt(scene, "Preferences", parts.canvas, {0, 0, 0}, {0, 0});
    auto& settings = holder.addComponent<SettingsPanel>();
    wireEffects(scene, settings);
    if (parts.itemBar) {
        Element& gear = createAt(scene, "Settings", parts.itemBar, kGearAt, kGearSize);
        addImage(gear, art::gearButton(), /*takesTaps=*/true).minHitSize = kGearHitSize;
        addTap(gear, [&settings] { settings.open(); });
        gear.setActive(false);  // until the settings' first step: not during the tutorial
        settings.gear = &gear;
    }
    buildSettingsPanel(scene, settings);
    wireFullScreenRow(*settings.panel, settings);
    buildHelpPanel(scene, settings);
    markForKeyboard(scene, settings);
}

}  // namespace scene
