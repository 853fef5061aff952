// The keyboard part of the scene: what keyboard focus can rest on, the panels that keep it to
// their own buttons, the keys that tap something at once, and the focus ring "Focus". Runs after
// every other part, so that it finds their elements by path.
//
//   play:      the 25 cells (arrows), the share button and the item bar (Tab); N takes the next
//              step, Escape cancels an armed swap;
//   tutorial:  the lesson cells (arrows) and the finish button (Tab);
//   panels:    game over (restart, leaderboard, rating), QR (its leaderboard and rating
//              buttons; Escape closes), the leaderboard and achievements panels and the
//              ad-failure notice (their card, which closes them; Escape too).
#include <string>
#include <string_view>

#include "engine/core/element.h"
#include "engine/core/scene.h"
#include "engine/ui/focus.h"
#include "engine/ui/graphics.h"
#include "scene/art.h"
#include "scene/element_builders.h"
#include "scene/scene_parts.h"

namespace scene {
namespace {

using engine::Element;
using engine::Focusable;
using engine::FocusScope;
using engine::Key;

void markFocusable(Element* element, Focusable::Kind kind) {
    if (element) componentOf<Focusable>(*element).kind = kind;
}

void markButton(engine::Scene& scene, std::string_view path) {
    markFocusable(scene.find(path), Focusable::Kind::Button);
}

// Every child of `parent` whose name starts with "Cell" is a cell of a board.
void markCells(Element* parent) {
    if (!parent) return;
    for (const auto& child : parent->children()) {
        if (child->name().starts_with("Cell")) markFocusable(child.get(), Focusable::Kind::Cell);
    }
}

// A panel that keeps focus to itself; Escape taps `closer` when one is given.
FocusScope* addScope(engine::Scene& scene, std::string_view path, Element* closer = nullptr) {
    Element* panel = scene.find(path);
    if (!panel) return nullptr;
    auto& scope = componentOf<FocusScope>(*panel);
    if (closer) scope.shortcuts.push_back({Key::Escape, closer});
    return &scope;
}

// A panel closed by a tap anywhere on it: its card is the one thing to focus, and Escape taps it.
void addClosingCardPanel(engine::Scene& scene, std::string_view path) {
    Element* panel = scene.find(path);
    if (!panel) return;
    Element* card = panel->child("Card");
    markFocusable(card, Focusable::Kind::Button);
    addScope(scene, path, panel);
}

void markPlay(engine::Scene& scene) {
    auto& root = componentOf<FocusScope>(scene.root());
    root.preferred = scene.find("Board/Cell12");
    if (Element* next = scene.find("Buttons/Next")) root.shortcuts.push_back({Key::N, next});
    // The swap item's activated face cancels the swap when tapped; it shows only while armed.
    if (Element* armed = scene.find("Buttons/Swap/Activation")) {
        root.shortcuts.push_back({Key::Escape, armed});
    }
    markCells(scene.find("Board"));
    for (const char* path : {"Share", "Buttons/Swap", "Buttons/ClearA", "Buttons/Next"})
        markButton(scene, path);
    // The video offer over a cooling item is a button of its own (it shows only then).
    for (const char* path : {"Buttons/ClearA/Disabled/Offer", "Buttons/Swap/Disabled/Offer"})
        markButton(scene, path);
}

void markTutorial(engine::Scene& scene) {
    Element* teach = scene.find("Teach");
    if (!teach) return;
    for (const auto& panel : teach->children()) {
        if (panel->name().starts_with("Lesson")) markCells(panel.get());
    }
    markButton(scene, "Teach/Finish");
}

void markPanels(engine::Scene& scene) {
    for (const char* path : {"GameOver/Restart", "GameOver/Rank", "GameOver/Rate"})
        markButton(scene, path);
    if (auto* gameOver = addScope(scene, "GameOver")) {
        gameOver->preferred = scene.find("GameOver/Restart");
    }
    for (const char* path : {"QR/Card/Rank", "QR/Card/ShareLink", "QR/Card/Rate"})
        markButton(scene, path);
    addScope(scene, "QR", scene.find("QR"));
    addClosingCardPanel(scene, "Leaderboard");
    addClosingCardPanel(scene, "Achievements");
    addClosingCardPanel(scene, "AdError");
}

}  // namespace

void buildKeyboardPart(SceneParts& parts) {
    engine::Scene& scene = parts.scene;
    markPlay(scene);
    markTutorial(scene);
    markPanels(scene);

    // The ring is drawn right after what it marks (so a panel over its target covers it, and
    // the score popups, drawn later, pass over it); it takes no taps.
    Element& ring = createAt(scene, "Focus", nullptr, {0, 0, 0}, {0, 0});
    addImage(ring, art::focusRing({100, 100}));
    ring.setActive(false);
    Element& keyboard = createAt(scene, "Keyboard", nullptr, {0, 0, 0}, {0, 0});
    auto& focus = keyboard.addComponent<engine::KeyboardFocus>();
    focus.ring = &ring;
    focus.ringSprite = [](engine::Vec2 box) { return art::focusRing(box); };
}

}  // namespace scene
