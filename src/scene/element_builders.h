// The small builders that every part of the scene uses: an element at a local place with a
// size, an image, a text, a component found or added, a tap handler, and the curves and scale
// bumps of short press and pop animations.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/animation_curve.h"
#include "engine/core/element.h"
#include "engine/core/math.h"
#include "engine/render/draw_list.h"
#include "game/texts/text_table.h"

namespace engine {
class Image;
class Scene;
class Text;
}  // namespace engine

namespace CommonCode {
class TweenScale;
}

namespace scene {

// The whole canvas, for elements that cover it.
inline constexpr engine::Vec2 kCanvasSize{engine::kCanvasWidth, engine::kCanvasHeight};

// A new element under `parent` (null: the scene root) at local position `at`, `size` big.
engine::Element& createAt(engine::Scene& scene, std::string name, engine::Element* parent,
                          engine::Vec3 at, engine::Vec2 size);

// An image of `sprite` on `element`. With `takesTaps` the image stops taps (they go to the
// button on it or above it); without, taps pass through to what lies below.
engine::Image& addImage(engine::Element& element, engine::SpritePtr sprite, bool takesTaps = false);

// The language the scene is built in: the device's, as the board controller chooses it
// (English for a language the game has no translation for).
engine::Language sceneLanguage(engine::Scene& scene);
// The text the scene gives a label: the game's text table in the scene's language, so that
// the first drawn frame already reads in the player's language (components that set a text
// at their start step set the same one).
std::string sceneText(engine::Scene& scene, texts::TextId id);

// The outline of a preview letter: a child "Outline" of the letter image `letter` showing
// `outline` (art::letterOutline), drawn only while the letter is faded.
void addPreviewOutline(engine::Element& letter, engine::SpritePtr outline);

// A text on `element`; taps pass through it.
engine::Text& addText(engine::Element& element, std::string text, float fontSize,
                      engine::Color colour, bool bold = false);

// The element's component of type T, added when it has none.
template <class T>
T& componentOf(engine::Element& element) {
    if (T* existing = element.getComponent<T>()) return *existing;
    return element.addComponent<T>();
}

// Adds `handler` to the taps of the element's button (a button is added when it has none).
void addTap(engine::Element& element, std::function<void()> handler);

std::shared_ptr<engine::AnimationCurve> curve(std::vector<engine::Keyframe> keys);
// 0 -> 1 -> 0 with flat tangents, the top at `peakAt` (a fraction of the time): a tween on it
// goes out to its end value and comes back within one play.
std::shared_ptr<engine::AnimationCurve> upAndBackCurve(float peakAt);

// A short scale bump that waits for replay(): from 1 towards `to` and back, along `curve` (an
// up-and-back curve), over `seconds`. The scale is absolute, so a replay before the tween's
// first start cannot collapse the element.
CommonCode::TweenScale& addScaleBump(engine::Element& element, float to, float seconds,
                                     std::shared_ptr<engine::AnimationCurve> curve);

}  // namespace scene
