/*
 * Builds the scene's elements step by step: an element is created and placed first, then images,
 * texts, tap handlers and scale tweens are attached to it as components. Most helpers return a
 * reference to what they added, so the caller can set further fields or wire it into the game.
 * Curves are shared pointers, so one curve can serve many tweens.
 */
#include "scene/element_builders.h"

#include <utility>

#include "engine/core/scene.h"
#include "engine/platform/device.h"
#include "engine/platform/language.h"
#include "engine/ui/graphics.h"
#include "engine/ui/pointer.h"
#include "game/CommonCode/tween.h"
#include "game/presentation/preview_outline.h"

namespace scene {

// The position is relative to the parent: cell 0 sits at (-392, 392) from the board's centre.
engine::Element& createAt(engine::Scene& scene, std::string name, engine::Element* parent,
                          engine::Vec3 at, engine::Vec2 size) {
    engine::Element& element = scene.createElement(std::move(name), parent);
    element.localPosition = at;
    element.size = size;
    return element;
}

engine::Image& addImage(engine::Element& element, engine::SpritePtr sprite, bool takesTaps) {
    auto& image = element.addComponent<engine::Image>();
    image.sprite = std::move(sprite);
    image.raycastTarget = takesTaps;
    return image;
}

// Falls back to English when the system language has no match.
engine::Language sceneLanguage(engine::Scene& scene) {
    return engine::languageOfSystemLanguage(scene.device().systemLanguage())
        .value_or(engine::Language::English);
}

std::string sceneText(engine::Scene& scene, texts::TextId id) {
    return std::string(texts::text(id, sceneLanguage(scene)));
}

engine::Text& addText(engine::Element& element, std::string text, float fontSize,
                      engine::Color colour, bool bold) {
    auto& label = element.addComponent<engine::Text>();
    label.setText(std::move(text));
    label.fontSize = fontSize;
    label.setColor(colour);
    label.bold = bold;
    // Keeps a label from catching taps meant for the element under it.
    label.raycastTarget = false;
    return label;
}

// Call this after the letter has its size and image, since both are read once here.
void addPreviewOutline(engine::Element& letter, engine::SpritePtr outline) {
    engine::Element& child = letter.scene().createElement("Outline", &letter);
    child.size = letter.size;
    auto& image = addImage(child, std::move(outline));
    image.setEnabled(false);
    auto& preview = child.addComponent<PreviewOutline>();
    preview.letter = letter.getComponent<engine::Image>();
    preview.outline = &image;
}

void addTap(engine::Element& element, std::function<void()> handler) {
    componentOf<engine::Button>(element).onClick.push_back(std::move(handler));
}

std::shared_ptr<engine::AnimationCurve> curve(std::vector<engine::Keyframe> keys) {
    return std::make_shared<engine::AnimationCurve>(std::move(keys));
}

// `peakAt` must lie strictly between 0 and 1 to keep the keys in order.
std::shared_ptr<engine::AnimationCurve> upAndBackCurve(float peakAt) {
    return curve({{0.0f, 0.0f, 0.0f, 0.0f}, {peakAt, 1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f, 0.0f}});
}

CommonCode::TweenScale& addScaleBump(engine::Element& element, float to, float seconds,
                                     std::shared_ptr<engine::AnimationCurve> curve) {
    auto& bump = element.addComponent<CommonCode::TweenScale>();
    // The scales are absolute, so the bump suits elements that rest at scale 1.
    bump._isRelative = false;
    bump._from = {1, 1, 1};
    bump._to = {to, to, 1};
    bump._duration = seconds;
    bump._curve = std::move(curve);
    bump.setEnabled(false);  // waits for replay()
    return bump;
}

}  // namespace scene
