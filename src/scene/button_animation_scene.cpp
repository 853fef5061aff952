// The button animations of the scene: a short pop-in when a button is first shown, a quick
// squash on every tap and a gentle breathing of the next-step button. The tweens that every
// button shares are templates on the hidden "ButtonAnimations" element; each button's
// Aux_BtnAni copies them onto itself at set-up. Runs after every other part, so it sees the
// buttons and the tweens the other parts placed on them.
#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/animation_curve.h"
#include "engine/core/element.h"
#include "engine/core/scene.h"
#include "engine/ui/graphics.h"
#include "engine/ui/pointer.h"
#include "game/CommonCode/aux_btn_ani.h"
#include "game/CommonCode/ex_generic.h"
#include "game/CommonCode/tween.h"
#include "scene/element_builders.h"
#include "scene/scene_parts.h"

namespace scene {
namespace {

using CommonCode::Aux_BtnAni;
using CommonCode::Tween;
using CommonCode::TweenAlpha_uGui;
using CommonCode::TweenScale;
using engine::Element;

constexpr float kPopInSeconds = 0.25f;
constexpr float kPopInFrom = 0.6f;
constexpr float kFadeInSeconds = 0.18f;
constexpr float kSquashSeconds = 0.16f;
constexpr float kSquashDepth = 0.92f;
constexpr float kBreathSeconds = 1.2f;
constexpr float kBreathSize = 1.03f;

// The buttons that animate, by path. `breathes`: the idle breathing (the next-step button only).
struct AnimatedButton {
    const char* path;
    bool breathes;
};
constexpr AnimatedButton kButtons[] = {
    {"Buttons/ClearA", false},   {"Buttons/Swap", false}, {"Buttons/Next", true},
    {"GameOver/Restart", false}, {"Share", false},        {"Teach/Finish", false},
};

// Rises fast, overshoots by 8 % at 70 % of the time and settles on 1 (an ease-out-back).
std::shared_ptr<engine::AnimationCurve> popInCurve() {
    return curve({{0.0f, 0.0f, 0.0f, 3.2f}, {0.7f, 1.08f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}});
}

// 0 -> 1 -> 0: the squash goes down and comes back within one play.
std::shared_ptr<engine::AnimationCurve> downAndBackCurve() {
    return curve({{0.0f, 0.0f, 0.0f, 2.5f}, {0.4f, 1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f, 0.0f}});
}

TweenScale& addRelativeScale(Element& holder, float from, float to, float seconds) {
    auto& tween = holder.addComponent<TweenScale>();
    tween._isRelative = true;  // a factor on each button's own scale
    tween._from = {from, from, 1};
    tween._to = {to, to, 1};
    tween._duration = seconds;
    return tween;
}

// The shared templates. The holder stays hidden, so the templates never play themselves; the
// copies on the buttons carry their timing, curve and values.
class Templates {
public:
    explicit Templates(SceneParts& parts) : parts_(parts) {}

    // The pop-in, starting after `delay` (together with a button's own slide or fade).
    TweenScale& popIn(float delay) {
        auto found = popIns_.find(delay);
        if (found != popIns_.end()) return *found->second;
        TweenScale& tween = addRelativeScale(holder(), kPopInFrom, 1.0f, kPopInSeconds);
        tween._delay = delay;
        tween._curve = popInCurve();
        popIns_.emplace(delay, &tween);
        return tween;
    }

    TweenScale& squash() {
        if (!squash_) {
            squash_ = &addRelativeScale(holder(), 1.0f, kSquashDepth, kSquashSeconds);
            squash_->_curve = downAndBackCurve();
        }
        return *squash_;
    }

    TweenScale& breathe() {
        if (!breathe_) {
            breathe_ = &addRelativeScale(holder(), 1.0f, kBreathSize, kBreathSeconds);
            breathe_->_tweenType = Tween::eTweenType::PingPong;
            breathe_->restsWhenIdle = true;  // still once nobody has tapped for a while
        }
        return *breathe_;
    }

private:
    Element& holder() {
        if (!holder_) {
            holder_ = &parts_.scene.createElement("ButtonAnimations", parts_.canvas);
            holder_->size = {0, 0};
            holder_->setActive(false);
        }
        return *holder_;
    }

    SceneParts& parts_;
    Element* holder_ = nullptr;
    std::map<float, TweenScale*> popIns_;
    TweenScale* squash_ = nullptr;
    TweenScale* breathe_ = nullptr;
};

// What the other parts already animate on a button. Two tweens on one property would fight
// (a press animation that captures the scale mid-pop would keep it), so the button animation
// leaves such a property to them.
struct OwnAnimations {
    bool scale = false;
    bool alpha = false;
    float entranceDelay = 0;  // the latest start of the button's own slide or fade
};

OwnAnimations ownAnimations(const Element& button) {
    OwnAnimations own;
    for (const auto& component : button.components()) {
        const auto* tween = dynamic_cast<const Tween*>(component.get());
        if (!tween) continue;
        if (dynamic_cast<const TweenScale*>(tween)) own.scale = true;
        const bool alpha = dynamic_cast<const TweenAlpha_uGui*>(tween) != nullptr;
        own.alpha = own.alpha || alpha;
        if (alpha || dynamic_cast<const CommonCode::TweenPos*>(tween)) {
            own.entranceDelay = std::max(own.entranceDelay, tween->_delay);
        }
    }
    return own;
}

// The button's own fade-in (a copied alpha tween keeps its own values, so a shared template
// could not carry 0 -> 1).
TweenAlpha_uGui& addFadeIn(Element& button, float delay) {
    componentOf<engine::CanvasGroup>(button);
    auto& fade = button.addComponent<TweenAlpha_uGui>();
    fade._from = 0;
    fade._to = 1;
    fade._delay = delay;
    fade._duration = kFadeInSeconds;
    return fade;
}

// Part of the tap reaction: a tap during the entrance stops the fade where it stands, and this
// makes the button fully opaque again. It waits for replay(), so it never plays by itself.
TweenAlpha_uGui& addOpaqueOnTap(Element& button) {
    auto& opaque = button.addComponent<TweenAlpha_uGui>();
    opaque._from = 1;
    opaque._to = 1;
    opaque._duration = kSquashSeconds;
    opaque.setEnabled(false);
    return opaque;
}

bool receivesTaps(const Element& element) {
    for (const auto& component : element.components()) {
        if (dynamic_cast<const engine::PointerReceiver*>(component.get())) return true;
    }
    return false;
}

// Taps on a button whose faces are child buttons (the item buttons) reach the faces, not the
// button: the tap reaction listens to every face too.
void listenToFaces(Aux_BtnAni& animation, Element& button) {
    for (const auto& child : button.children()) {
        if (child->getComponent<engine::Button>()) animation.alsoReactToTapsOn(*child);
        listenToFaces(animation, *child);
    }
}

void animate(Element& button, const AnimatedButton& entry, Templates& templates) {
    const OwnAnimations own = ownAnimations(button);
    std::vector<Tween*> entrance;
    std::vector<Tween*> tap;
    std::vector<Tween*> idle;
    if (!own.scale) {
        entrance.push_back(&templates.popIn(own.entranceDelay));
        tap.push_back(&templates.squash());
        if (entry.breathes) idle.push_back(&templates.breathe());
    }
    if (!own.alpha) {
        entrance.push_back(&addFadeIn(button, own.entranceDelay));
        if (!tap.empty()) tap.push_back(&addOpaqueOnTap(button));
    }
    if (entrance.empty() && tap.empty() && idle.empty()) return;

    auto& animation = button.addComponent<Aux_BtnAni>();
    animation._in = std::move(entrance);
    animation._click = std::move(tap);
    animation._default = std::move(idle);
    if (!receivesTaps(button)) listenToFaces(animation, button);
}

}  // namespace

void buildButtonAnimationPart(SceneParts& parts) {
    // The toolkit's utilities use this scene's random source and clock while it lives.
    parts.scene.root().addComponent<CommonCode::Ex_GenericBinding>();

    Templates templates(parts);
    for (const AnimatedButton& entry : kButtons) {
        if (Element* button = parts.scene.find(entry.path)) animate(*button, entry, templates);
    }
}

}  // namespace scene
