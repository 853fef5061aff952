// The screens part of the scene: the restart of the game-over panel and the next-step button of
// the item bar, with their captions, animations and taps. Runs after the presentation and items
// parts, which build both buttons, and before the button animations.
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/animation_curve.h"
#include "engine/core/element.h"
#include "engine/core/scene.h"
#include "engine/ui/graphics.h"
#include "engine/ui/pointer.h"
#include "game/CommonCode/tween.h"
#include "game/board/game.h"
#include "game/screens/next.h"
#include "game/screens/restart.h"
#include "scene/art.h"
#include "scene/scene_parts.h"

namespace scene {
namespace {

using engine::Element;

constexpr float kPressSeconds = 0.18f;
constexpr float kPressDepth = 0.9f;

template <class T>
T& componentOf(Element& element) {
    if (T* existing = element.getComponent<T>()) return *existing;
    return element.addComponent<T>();
}

// The first text at or below `element`.
engine::Text* textIn(Element& element) {
    if (auto* text = element.getComponent<engine::Text>()) return text;
    for (const auto& child : element.children()) {
        if (engine::Text* text = textIn(*child)) return text;
    }
    return nullptr;
}

// A press: the scale dips and comes back. Absolute, so a replay before its first start is safe;
// it waits for replay().
CommonCode::TweenScale& addPress(Element& button) {
    auto& press = button.addComponent<CommonCode::TweenScale>();
    press._isRelative = false;
    press._from = {1, 1, 1};
    press._to = {kPressDepth, kPressDepth, 1};
    press._duration = kPressSeconds;
    press._curve = std::make_shared<engine::AnimationCurve>(std::vector<engine::Keyframe>{
        {0.0f, 0.0f, 0.0f, 0.0f}, {0.4f, 1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f, 0.0f}});
    press.setEnabled(false);
    return press;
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
    componentOf<engine::Button>(*button).onClick.push_back([&restart] { restart.onclicked(); });
}

// The caption under the next-step button's double arrow.
engine::Text& addNextCaption(engine::Scene& scene, Element& button) {
    Element& caption = scene.createElement("Caption", &button);
    caption.localPosition = {0, -48, 0};
    caption.size = {button.size.x, 44};
    auto& text = caption.addComponent<engine::Text>();
    text.setText("Next");
    text.fontSize = 32;
    text.bold = true;
    text.wrap = false;
    text.setColor(art::palette::kInk);
    text.raycastTarget = false;
    return text;
}

// The whole button pops in, breathes and squashes on taps through the button animations; the
// press that the next-step button replays on each tap is its caption's own dip, so that the two
// never drive one scale.
void wireNext(engine::Scene& scene, Element& button) {
    auto& next = button.addComponent<Next>();
    engine::Text& caption = addNextCaption(scene, button);
    next.next = &caption;
    next._tweenScale = &addPress(caption.element());
    componentOf<engine::Button>(button).onClick.push_back([&next] { next.onclicked(); });
}

}  // namespace

void buildScreensPart(SceneParts& parts) {
    if (parts.gameOverPanel) wireRestart(*parts.gameOverPanel, parts.game);
    if (parts.itemBar) {
        if (Element* next = parts.itemBar->child("Next")) wireNext(parts.scene, *next);
    }
}

}  // namespace scene
