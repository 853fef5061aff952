// The screens part of the scene: the restart of the game-over panel and the next-step button of
// the item bar, with their captions, animations and taps. Runs after the presentation and items
// parts, which build both buttons, and before the button animations.
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/element.h"
#include "engine/core/scene.h"
#include "engine/ui/graphics.h"
#include "engine/ui/pointer.h"
#include "game/CommonCode/tween.h"
#include "game/board/game.h"
#include "game/screens/next.h"
#include "game/screens/restart.h"
#include "scene/art.h"
#include "scene/element_builders.h"
#include "scene/scene_parts.h"

namespace scene {
namespace {

using engine::Element;

constexpr float kPressSeconds = 0.18f;
constexpr float kPressDepth = 0.9f;

// The first text at or below `element`.
engine::Text* textIn(Element& element) {
    if (auto* text = element.getComponent<engine::Text>()) return text;
    for (const auto& child : element.children()) {
        if (engine::Text* text = textIn(*child)) return text;
    }
    return nullptr;
}

void wireRestart(Element& panel, const Game* game) {
    Element* button = panel.child("Restart");
    if (!button) return;
    auto& restart = button->addComponent<Restart>();
    restart.next = textIn(*button);
    if (game && game->gameOverTxt) restart.noMerge = textIn(*game->gameOverTxt);
    restart.gameOverPanel = &panel;
    restart._tweenPos = button->getComponent<CommonCode::TweenPos>();
    restart._tweenAlpha = button->getComponent<CommonCode::TweenAlpha_uGui>();
    addTap(*button, [&restart] { restart.onclicked(); });
}

// The caption under the next-step button's double arrow.
engine::Text& addNextCaption(engine::Scene& scene, Element& button) {
    Element& caption = createAt(scene, "Caption", &button, {0, -48, 0}, {button.size.x, 44});
    engine::Text& text = addText(caption, sceneText(scene, texts::TextId::NextCaption), 36,
                                 art::palette::kInk, /*bold=*/true);
    text.wrap = false;
    return text;
}

// The whole button pops in, breathes and squashes on taps through the button animations; the
// press that the next-step button replays on each tap is its caption's own dip, so that the two
// never drive one scale.
void wireNext(engine::Scene& scene, Element& button) {
    auto& next = button.addComponent<Next>();
    engine::Text& caption = addNextCaption(scene, button);
    next.next = &caption;
    // A press: the scale dips and comes back.
    next._tweenScale =
        &addScaleBump(caption.element(), kPressDepth, kPressSeconds, upAndBackCurve(0.4f));
    addTap(button, [&next] { next.onclicked(); });
}

}  // namespace

void buildScreensPart(SceneParts& parts) {
    if (parts.gameOverPanel) wireRestart(*parts.gameOverPanel, parts.game);
    if (parts.itemBar) {
        if (Element* next = parts.itemBar->child("Next")) wireNext(parts.scene, *next);
    }
}

}  // namespace scene
