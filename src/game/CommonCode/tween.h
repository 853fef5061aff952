// Tweens: components that drive one visual property of their own element over time (canvas
// group alpha, graphic colour, local position, rotation or scale). Callers start them with
// replay(); the timing (delay, duration, play mode, easing curve, end event) lives in the base.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/animation_curve.h"
#include "engine/core/component.h"
#include "engine/core/element.h"
#include "engine/core/math.h"
#include "game/CommonCode/idle_rest.h"

namespace engine {
class CanvasGroup;
class Graphic;
}  // namespace engine

namespace CommonCode {

// The components of type T on `element` itself (also while it is hidden) and on its shown
// descendants, in tree order: what a colour tween tints and what tweenReplay replays.
template <class T>
void ownAndShownBelow(const engine::Element& element, std::vector<T*>& out) {
    for (const auto& component : element.components()) {
        if (auto* typed = dynamic_cast<T*>(component.get())) out.push_back(typed);
    }
    for (const auto& child : element.children())
        child->getComponentsInChildren(out);
}

// A list of argument-less listeners: those wired by the scene plus those added at run time.
// Listeners may add or remove listeners (of this event too) while it is being raised: added ones
// are first called at the next raise, removed ones are not called any more.
class EndEvent {
public:
    using Listener = std::function<void()>;
    using Handle = long;
    Handle addListener(Listener listener);
    void removeListener(Handle handle);
    void removeAllListeners();
    // Calls the listeners in the order they were added. Allocates nothing.
    void invoke();
    std::size_t size() const;

private:
    // Shared so that a listener being called survives the list growing under it.
    std::vector<std::pair<Handle, std::shared_ptr<const Listener>>> listeners_;
    Handle next_ = 1;
    int raising_ = 0;  // nesting depth of invoke(); removals then leave empty slots
    void compact();
};

class Tween : public engine::Component {
public:
    enum class eTweenType : int { Once = 0, Loop = 1, PingPong = 2 };

    Tween();

    float _delay = 0;
    float _duration = 1;
    eTweenType _tweenType = eTweenType::Once;
    std::shared_ptr<engine::AnimationCurve> _curve;  // shared with copies made by copyTo
    bool _useTimeScale = false;
    bool _randStartDelay = false;
    bool _randStartTime = false;
    bool _preUpdate = true;
    EndEvent _onEnd;
    float _delayStamp = 0;
    float _timeStamp = 0;
    float _mulFactor = 0;
    // The project's own, set by the scene and carried by copyTo: a Loop or PingPong tween that
    // rests at its start value after looping a while with no tap (see IdleRest).
    bool restsWhenIdle = false;

    // Restarts from the beginning: enables, zeroes both stamps, applies the start value when
    // _preUpdate is set.
    void replay();
    void setDelay(float delay) { _delay = delay; }
    float curvePercent() const;
    // Copies the timing settings into `rawTarget` and runs its set-up again.
    virtual void copyTo(Tween* rawTarget);

    void awake() override;
    void update() override;
    // While waiting: the delay left; while running: the next frame; resting: no change.
    float secondsUntilChange() const override;
    bool resting() const { return rest_.resting(); }

protected:
    virtual void onAwake() = 0;
    virtual void onUpdate() = 0;
    // Whether the tween moves, turns or scales its element (calm motion skips such motion).
    virtual bool movesElement() const { return false; }
    // The set-up steps (multiplier, random start points, onAwake), also run on copy targets.
    void setUp();

private:
    // Advances a Loop or PingPong tween by `dt`; false when it comes to rest instead.
    bool loop(float dt);

    IdleRest rest_;
    bool calmStep();
};

class TweenAlpha_uGui : public Tween {
public:
    TweenAlpha_uGui();
    float _from = 1;
    float _to = 1;
    float _dis = 0;
    engine::CanvasGroup* _canvas = nullptr;

    void start() override;

protected:
    void onAwake() override;
    void onUpdate() override;
};

class TweenColor_uGui : public Tween {
public:
    TweenColor_uGui();
    engine::Color _from{1, 1, 1, 1};
    engine::Color _to{1, 1, 1, 1};
    engine::Color _dis{0, 0, 0, 0};
    std::vector<engine::Graphic*> _compList;

    engine::Color rwFrom() const { return _from; }
    void rwFrom(engine::Color c) { _from = c; }
    engine::Color rwTo() const { return _to; }
    void rwTo(engine::Color c) { _to = c; }

    void start() override;

protected:
    void onAwake() override;
    void onUpdate() override;

private:
    // The element of each graphic in _compList, so that graphics of destroyed descendants are
    // skipped instead of touched.
    std::vector<engine::ElementRef> _compOwners;
};

// Shared shape of the three transform tweens.
class TweenTransform : public Tween {
public:
    engine::Vec3 _from{};
    engine::Vec3 _to{};
    bool _isRelative = true;
    engine::Vec3 _dis{};
    engine::Element* _trans = nullptr;

protected:
    void onAwake() override;
    bool movesElement() const override { return true; }
};

class TweenPos : public TweenTransform {
public:
    engine::Vec3 _oriPos{};
    void start() override;
    void copyTo(Tween* rawTarget) override;

protected:
    void onUpdate() override;
};

class TweenRot : public TweenTransform {
public:
    engine::Vec3 _oriRot{};
    void start() override;
    void copyTo(Tween* rawTarget) override;

protected:
    void onUpdate() override;
};

class TweenScale : public TweenTransform {
public:
    TweenScale();
    engine::Vec3 _oriScale{};
    void start() override;
    void copyTo(Tween* rawTarget) override;

protected:
    void onUpdate() override;
};

}  // namespace CommonCode
